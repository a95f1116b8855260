// Script mode: presses of "Simulate" read line by line, each answered by the
// line of texts that the window would show.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "simulate_command.h"

namespace linkage::batch {

/// One press as a script line gives it.
struct ScriptPress {
    bool clearValues = false;
    std::string_view thetaText;  // a view into the line
};

/// Reads one script line (without its '\n'): the tick "0" or "1", a tab,
/// then the theta text, which is everything after the first tab except one
/// trailing carriage return. A malformed line gives a description of the
/// problem instead (no tab, or a tick other than "0" or "1").
std::variant<ScriptPress, std::string> ParseScriptLine(std::string_view line);

/// The longest script line read, without its '\n': 16 MiB.
inline constexpr std::size_t kMaxScriptLine = std::size_t{16} << 20;

/// The output line of one press (without '\n'): the delivered texts, then
/// "error: <message>." when the press failed, joined by tabs. The message
/// echoes the theta text with control characters and invalid UTF-8 as
/// escapes (see EscapedText), so a line stays one line of eight fields.
std::string PressLine(const CommandOutcome& outcome);

/// Runs every line of `script` as one press on one fresh program state
/// (ZeroCounters, then one command per line) and writes each press's line to
/// `out`, flushed, so that a program driving this one line by line gets its
/// answer at once. `scriptName` names the script in messages.
///
/// Throws BatchError naming the line number at the first malformed line or
/// line longer than kMaxScriptLine (read no further than that, so memory
/// stays bounded), after the lines before it have been written, and when
/// `script` cannot be read ("cannot read <name>: <reason>"); with exit code 1 as soon as `out` fails.
void RunScript(std::istream& script, std::string_view scriptName, std::ostream& out, char separator);

}  // namespace linkage::batch
