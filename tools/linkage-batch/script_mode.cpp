#include "script_mode.h"

#include <istream>
#include <ostream>

#include "batch_error.h"
#include "demo_error.h"

namespace linkage::batch {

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
        if (outcome.delivered > 0) line += '\t';
        line += "error: ";
        line += ReportedMessage(*outcome.error);
    }
    return line;
}

void RunScript(std::istream& script, std::string_view scriptName, std::ostream& out, char separator) {
    DemoState state;
    state.decimalSeparator = separator;
    FormCreate(state);
    std::string line;
    for (long long number = 1; std::getline(script, line); ++number) {
        const auto press = ParseScriptLine(line);
        if (const std::string* problem = std::get_if<std::string>(&press)) {
            out.flush();
            throw BatchError(std::string(scriptName) + ", line " + std::to_string(number) + ": " + *problem);
        }
        const ScriptPress& p = std::get<ScriptPress>(press);
        out << PressLine(RunSimulateCommand(state, p.thetaText, p.clearValues)) << '\n';
        out.flush();
    }
    if (script.bad()) throw BatchError("cannot read " + std::string(scriptName));
}

}  // namespace linkage::batch
