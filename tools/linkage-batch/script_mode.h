// Script mode: presses of "Simulate" read line by line, each answered by the
// line of texts that the window would show.
#pragma once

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

/// The output line of one press (without '\n'): the delivered texts, then
/// "error: <message>." when the press failed, joined by tabs.
std::string PressLine(const CommandOutcome& outcome);

/// Runs every line of `script` as one press on one fresh program state
/// (FormCreate, then one command per line) and writes each press's line to
/// `out`, flushed, so that a program driving this one line by line gets its
/// answer at once. `scriptName` names the script in messages.
///
/// Throws BatchError naming the line number at the first malformed line,
/// after the lines before it have been written, and when `script` cannot be
/// read.
void RunScript(std::istream& script, std::string_view scriptName, std::ostream& out, char separator);

}  // namespace linkage::batch
