// The command line of linkage-batch: script mode, or one of the
// subcommands `run` and `power`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "power.h"

namespace linkage::batch {

/// `linkage-batch [--separator C] [SCRIPT]`: presses read from SCRIPT, or
/// from standard input when there is none.
struct ScriptArgs {
    std::optional<char> separator;
    std::optional<std::string> scriptPath;
};

/// `linkage-batch run --theta TEXT --pedigrees N [--clear] [--every K]
/// [--csv FILE] [--plot FILE] [--lod-csv FILE] [--separator C]`.
struct RunArgs {
    std::string theta;
    std::int64_t pedigrees = 0;
    bool clearValues = false;
    std::int64_t every = 1;
    std::optional<std::string> csvPath;
    std::optional<std::string> plotPath;
    std::optional<std::string> lodCsvPath;
    std::optional<char> separator;
};

/// `linkage-batch power --theta TEXT --pedigrees N --replicates R
/// [--threads T] [--csv FILE] [--plot FILE] [--separator C]`.
struct PowerArgs {
    std::string theta;
    std::int64_t pedigrees = 0;
    std::int64_t replicates = 0;
    std::int64_t threads = 0;  // 0: one per core
    std::optional<std::string> csvPath;
    std::optional<std::string> plotPath;
    std::optional<char> separator;
};

/// `--help` or `-h` anywhere among the options.
struct HelpArgs {};

using BatchArgs = std::variant<HelpArgs, ScriptArgs, RunArgs, PowerArgs>;

/// The most pedigrees one invocation simulates: N for `run`, N x R for
/// `power`, as the page's power form allows.
inline constexpr std::int64_t kMaxPedigrees = kMaxPedigreesInAll;

/// The most threads `power --threads` accepts.
inline constexpr std::int64_t kMaxThreads = 1024;

/// Reads the arguments after the program name. Only a first argument that is
/// exactly "run" or "power" selects a subcommand; anything else is script
/// mode (a script with such a name is given as ./run). Options take their
/// value as the next argument or after "=" (`--theta=0.2`).
///
/// Throws BatchError with a one-line message naming the problem: an unknown
/// option, a missing or repeated option, an option without its value, a
/// separator that is not exactly one character, a count that is not a
/// positive whole number or exceeds kMaxPedigrees pedigrees in all, or a
/// second script. The theta text is not read here.
BatchArgs ParseArguments(const std::vector<std::string>& args);

/// The text `--help` prints: all three modes, their options and exit codes.
std::string HelpText();

}  // namespace linkage::batch
