/*
 * Answers a script of presses line by line: ReadLine takes a bounded line, ParseScriptLine splits
 * it, RunSimulateCommand runs the press and PressLine formats the answer, which is flushed before
 * the next line is read. One DemoState lives through the whole script, so a press builds on the
 * counters left by those before it. The first bad line ends the run by an exception, after the
 * earlier answers are out.
 */
#include "script_mode.h"

#include <istream>
#include <ostream>

#include "batch_error.h"
#include "demo_error.h"
#include "escaped_text.h"
#include "output_stream.h"

namespace linkage::batch {

// For "1\t0.05\r" the result is a ticked press with the theta text "0.05". The text is a view into
// the caller's buffer, which must outlive it. An empty line has no tab and so is malformed.
std::variant<ScriptPress, std::string> ParseScriptLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        return std::string("no tab between the \"Clear values\" tick and the theta text");
    }
    const std::string_view tick = line.substr(0, tab);
    if (tick != "0" && tick != "1") {
        return "the \"Clear values\" tick must be 0 or 1, not '" + std::string(tick) + "'";
    }
    return ScriptPress{tick == "1", line.substr(tab + 1)};
}

std::string PressLine(const CommandOutcome& outcome) {
    std::string line;
    for (int i = 0; i < outcome.delivered; ++i) {
        if (i > 0) line += '\t';
        line += outcome.texts[static_cast<std::size_t>(i)];
    }
    if (outcome.error) {
        // A press that failed before delivering a text starts directly with "error: ", without an
        // empty first field.
        if (outcome.delivered > 0) line += '\t';
        line += "error: ";
        line += ReportedMessage(EscapedText(*outcome.error));
    }
    return line;
}

namespace {

enum class LineRead { Line, End, TooLong };

// std::getline with a bound: stops reading at `limit` bytes without a line
// end, so that a script without newlines (/dev/zero) cannot fill memory.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts; the next call then finds nothing and
            // reports the end.
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        // Tested after the newline, so a line of exactly `limit` bytes is still accepted.
        if (line.size() == limit) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
}

}  // namespace

void RunScript(std::istream& script, std::string_view scriptName, std::ostream& out, char separator) {
    DemoState state;
    state.decimalSeparator = separator;
    ZeroCounters(state);
    std::string line;
    for (long long number = 1;; ++number) {
        // Always throws, so the code after a call to it relies on the check having passed.
        const auto fail = [&](const std::string& problem) {
            FlushOut(out);
            throw BatchError(std::string(scriptName) + ", line " + std::to_string(number) + ": " + problem);
        };
        LineRead read = LineRead::End;
        // ReadLine uses the stream buffer directly, so its exception arrives here instead of being
        // turned into badbit by the istream.
        try {
            read = ReadLine(script, line, kMaxScriptLine);
        } catch (const std::ios_base::failure& error) {  // the file buffer's read error (a directory)
            FlushOut(out);
            throw BatchError("cannot read " + std::string(scriptName) + ": " + error.code().message());
        }
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) fail("longer than " + std::to_string(kMaxScriptLine >> 20) + " MiB");
        const auto press = ParseScriptLine(line);
        if (const std::string* problem = std::get_if<std::string>(&press)) fail(*problem);
        // thetaText points into `line`, so the press must be run before the next ReadLine
        // overwrites it.
        const ScriptPress& p = std::get<ScriptPress>(press);
        WriteOut(out, PressLine(RunSimulateCommand(state, p.thetaText, p.clearValues)) + '\n', true);
    }
}

}  // namespace linkage::batch
