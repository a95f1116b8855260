#include "batch_main.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "arguments.h"
#include "batch_error.h"
#include "decimal_separator.h"
#include "escaped_text.h"
#include "file_error.h"
#include "output_stream.h"
#include "power_command.h"
#include "progress_bar.h"
#include "run_command.h"
#include "script_mode.h"

namespace linkage::batch {
namespace {

char SeparatorOf(const std::optional<char>& chosen) { return chosen ? *chosen : LocaleDecimalSeparator(); }

void RunScriptArgs(const ScriptArgs& script, std::istream& in, std::ostream& out) {
    const char separator = SeparatorOf(script.separator);
    // "-" is standard input, as for other Unix tools; a file of that name is ./-
    if (!script.scriptPath || *script.scriptPath == "-") {
        RunScript(in, "standard input", out, separator);
        return;
    }
    const std::string& path = *script.scriptPath;
    const std::string name = "'" + path + "'";
    std::error_code ignored;
    // A directory opens as a stream and fails only at the first read.
    if (std::filesystem::is_directory(path, ignored))
        throw BatchError("cannot read " + name + ": " + std::strerror(EISDIR));
    std::ifstream file(path, std::ios::binary);
    if (!file) throw BatchError("cannot read " + name + ": " + std::strerror(errno));
    RunScript(file, name, out, separator);
}

int GiveUp(const std::string& message, int exitCode, std::ostream& out, std::ostream& err) {
    if (exitCode != kExitWriteFailed) out.flush();
    err << "linkage-batch: " << EscapedText(message) << '\n' << std::flush;
    return exitCode;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
             bool errIsTerminal, int terminalColumns,
             const std::function<std::chrono::steady_clock::time_point()>& now) {
    try {
        const BatchArgs parsed = ParseArguments(args);
        if (std::holds_alternative<HelpArgs>(parsed)) {
            WriteOut(out, HelpText(), true);
        } else if (const auto* script = std::get_if<ScriptArgs>(&parsed)) {
            RunScriptArgs(*script, in, out);
        } else if (const auto* run = std::get_if<RunArgs>(&parsed)) {
            ProgressBar progress(err, errIsTerminal, now, std::chrono::seconds(1), terminalColumns);
            RunPressTable(*run, SeparatorOf(run->separator), out, progress);
        } else if (const auto* power = std::get_if<PowerArgs>(&parsed)) {
            ProgressBar progress(err, errIsTerminal, now, std::chrono::seconds(1), terminalColumns);
            RunPowerTable(*power, SeparatorOf(power->separator), out, progress);
        }
        // A full disk or a closed pipe must not pass for a finished run.
        FlushOut(out);
        return kExitOk;
    } catch (const BatchError& error) {
        return GiveUp(error.message(), error.exitCode(), out, err);
    } catch (const files::FileError& error) {
        // An output file that cannot be written is bad input, like a BatchError's default.
        return GiveUp(error.message(), kExitUsage, out, err);
    }
}

}  // namespace linkage::batch
