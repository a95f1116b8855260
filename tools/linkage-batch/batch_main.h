// linkage-batch from its arguments to its exit code, with the process's
// streams passed in so that the whole program can be run from a test.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace linkage::batch {

/// Runs linkage-batch with `args` (without the program name): script mode
/// reading `in`, or a subcommand; results go to `out`, messages and the
/// progress bar (only when `errIsTerminal`: a terminal that can draw it,
/// `terminalColumns` wide) to `err`. `now` is the bar's clock, replaceable
/// for tests. A script named "-" is standard input. The decimal separator is
/// --separator's, else the locale's.
///
/// Returns the exit code: 0; 2 after writing "linkage-batch: <message>" to
/// `err` for bad usage, a malformed script line, a theta or count that
/// cannot be used, or a file that cannot be read or written; 1 after such a
/// message when `out` fails. Echoed input in a message is escaped (see
/// EscapedText).
int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
             bool errIsTerminal, int terminalColumns = 80,
             const std::function<std::chrono::steady_clock::time_point()>& now = std::chrono::steady_clock::now);

}  // namespace linkage::batch
