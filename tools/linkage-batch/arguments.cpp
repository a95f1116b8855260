/*
 * Turns the command line into one BatchArgs value, holding the arguments of a run, a power study
 * or a script, or a request for help, and reports bad usage by throwing BatchError with a message
 * for the user. ParseArguments picks the mode from the first argument. That mode's parser has
 * ReadOptions sort the arguments into an Options, answers a help request, deals with positional
 * arguments and only then fetches and converts the values it needs. The first problem met ends the
 * parsing, so the order of these steps decides which message appears. Nothing is opened or
 * computed here: theta and the paths are passed on as text.
 */
#include "arguments.h"

#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "batch_error.h"
#include "decimal_separator.h"

namespace linkage::batch {
namespace {

// Exact spellings only: "--help=x" is not help and ends as an unknown option.
bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// The arguments sorted but not yet interpreted; the mode parsers give them meaning.
struct Options {
    // Keys keep their dashes, as in "--theta". A flag is told by its key being present, since its
    // value is empty either way. std::less<> allows lookup by string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> values;  // flags hold ""
    std::vector<std::string> positional;
    bool help = false;
};

// Walks args from `first`. A valued option takes the next argument whatever
// it looks like, so that `--theta -0.1` reads as typed.
Options ReadOptions(const std::vector<std::string>& args, std::size_t first, const std::set<std::string_view>& valued,
                    const std::set<std::string_view>& flags, std::string_view context) {
    Options options;
    // The index also moves inside the loop when an option takes the next argument as its value.
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The walk goes on after a help request, so "--help --bogus" still fails on the unknown
        // option. An -h that follows a valued option never gets here, as it has been taken as the
        // value: in "--theta -h" the theta text is "-h".
        if (IsHelp(arg)) {
            options.help = true;
            continue;
        }
        // A lone "-" and an empty argument are positional. There is no "--" to end the options: it
        // has two characters and is reported as unknown.
        if (arg.size() < 2 || arg[0] != '-') {
            options.positional.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        // Without '=' the position is npos and substr returns the whole argument. The first '='
        // divides, so "--csv=a=b" names the file "a=b".
        const std::string name = arg.substr(0, equals);
        std::string value;
        if (valued.contains(name)) {
            if (equals != std::string::npos) {
                // May be empty: "--theta=" gives an empty text and does not reach for the next
                // argument.
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // Steps over the value, so that the loop does not read it again as an option or a
                // positional argument.
                value = args[++i];
            } else {
                throw BatchError("option " + name + " needs a value");
            }
        } else if (flags.contains(name)) {
            if (equals != std::string::npos) throw BatchError("option " + name + " takes no value");
        } else {
            // The context names the mode, giving for example "unknown option '--foo' for run (see
            // --help)". It is empty in script mode.
            throw BatchError("unknown option '" + arg + "'" + std::string(context) + " (see --help)");
        }
        // emplace leaves an existing entry alone and reports false, so a repeat is caught in
        // either spelling, such as "--csv a --csv=b", and for flags too.
        if (!options.values.emplace(name, std::move(value)).second) {
            throw BatchError("option " + name + " given twice");
        }
    }
    return options;
}

// Returns nullptr when the option was not given, which differs from an empty value. The pointer
// refers into options and lasts only as long as it does.
const std::string* Find(const Options& options, std::string_view name) {
    const auto it = options.values.find(name);
    return it == options.values.end() ? nullptr : &it->second;
}

// For options a mode cannot do without. The message reads, for example, "run needs --theta TEXT".
// Only presence is checked, so an empty text passes, and the reference must not outlive options.
const std::string& Require(const Options& options, std::string_view name, std::string_view what,
                           std::string_view mode) {
    const std::string* value = Find(options, name);
    if (value == nullptr) throw BatchError(std::string(mode) + " needs " + std::string(name) + " " + std::string(what));
    return *value;
}

// Copies the value, so the result may outlive options.
std::optional<std::string> Optional(const Options& options, std::string_view name) {
    const std::string* value = Find(options, name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

// No value means that the option was not given. The length is tested before the character is read,
// so an empty value is refused, as is a character that takes several bytes in UTF-8.
std::optional<char> Separator(const Options& options) {
    const std::string* value = Find(options, "--separator");
    if (value == nullptr) return std::nullopt;
    if (value->size() != 1 || !UsableDecimalSeparator((*value)[0])) {
        throw BatchError(
            "--separator needs one character that is not a digit, sign, e, E, space or control "
            "character, not '" +
            *value + "'");
    }
    return (*value)[0];
}

// Digits only: no sign, no blanks, no exponent.
std::int64_t PositiveCount(std::string_view name, const std::string& text) {
    std::int64_t value = 0;
    // Checked beforehand because from_chars alone would accept a minus sign and would stop quietly
    // at the first other character, reading "12x" as 12.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // On overflow from_chars leaves value at 0, which the check below would report as not
        // being a positive number. Digits beyond 9223372036854775807 get their own message
        // instead.
        if (ec == std::errc::result_out_of_range) {
            throw BatchError(std::string(name) + " " + text + " is far too large");
        }
    }
    // Zero in any spelling ends here, as "000" does, while "007" is accepted as 7.
    if (!digits || value < 1) {
        throw BatchError(std::string(name) + " needs a positive whole number, not '" + text + "'");
    }
    return value;
}

// For the modes made of options alone. Only the first stray argument is named.
void RejectPositional(const Options& options, std::string_view mode) {
    if (!options.positional.empty()) {
        throw BatchError(std::string(mode) + " takes no argument '" + options.positional.front() + "' (see --help)");
    }
}

BatchArgs ParseRun(const std::vector<std::string>& args) {
    // Starts at 1, because the first argument is the word "run" itself.
    const Options options = ReadOptions(
        args, 1, {"--theta", "--pedigrees", "--every", "--csv", "--plot", "--lod-csv", "--separator"}, {"--clear"},
        " for run");
    // Comes before the required options, so that "run --help" works without --theta and
    // --pedigrees.
    if (options.help) return HelpArgs{};
    RejectPositional(options, "run");
    RunArgs run;
    // Kept exactly as typed; whether it is a usable number is not decided here.
    run.theta = Require(options, "--theta", "TEXT", "run");
    run.pedigrees = PositiveCount("--pedigrees", Require(options, "--pedigrees", "N", "run"));
    // PositiveCount has already ruled out anything below 1, so only the upper limit is left to
    // check.
    if (run.pedigrees > kMaxPedigrees) {
        throw BatchError("--pedigrees " + std::to_string(run.pedigrees) + " is too many (at most " +
                         std::to_string(kMaxPedigrees) + ")");
    }
    // The flag's stored value is empty, so its presence is what counts.
    run.clearValues = Find(options, "--clear") != nullptr;
    // When the option is absent, the value that RunArgs starts with stays. No upper limit applies,
    // so a K larger than N is accepted.
    if (const std::string* every = Find(options, "--every")) run.every = PositiveCount("--every", *every);
    run.csvPath = Optional(options, "--csv");
    run.plotPath = Optional(options, "--plot");
    run.lodCsvPath = Optional(options, "--lod-csv");
    run.separator = Separator(options);
    return run;
}

BatchArgs ParsePower(const std::vector<std::string>& args) {
    const Options options =
        ReadOptions(args, 1, {"--theta", "--pedigrees", "--replicates", "--threads", "--csv", "--plot", "--separator"},
                    {}, " for power");
    if (options.help) return HelpArgs{};
    RejectPositional(options, "power");
    PowerArgs power;
    power.theta = Require(options, "--theta", "TEXT", "power");
    power.pedigrees = PositiveCount("--pedigrees", Require(options, "--pedigrees", "N", "power"));
    power.replicates = PositiveCount("--replicates", Require(options, "--replicates", "R", "power"));
    // The limit is on all pedigrees together. The two counts are handed over separately, since
    // each may be close to 9.2e18 and their product need not fit in 64 bits: 1e10 x 1e10 is 1e20.
    if (!WithinPedigreeLimit(power.pedigrees, power.replicates)) {
        throw BatchError("--pedigrees " + std::to_string(power.pedigrees) + " x --replicates " +
                         std::to_string(power.replicates) + " is too many (at most " + std::to_string(kMaxPedigrees) +
                         " pedigrees in all)");
    }
    // Without the option, PowerArgs keeps its own starting value for the threads.
    if (const std::string* threads = Find(options, "--threads")) {
        power.threads = PositiveCount("--threads", *threads);
        if (power.threads > kMaxThreads) {
            throw BatchError("--threads " + *threads + " is too many (at most " + std::to_string(kMaxThreads) + ")");
        }
    }
    power.csvPath = Optional(options, "--csv");
    power.plotPath = Optional(options, "--plot");
    power.separator = Separator(options);
    return power;
}

BatchArgs ParseScript(const std::vector<std::string>& args) {
    // Starts at 0, as script mode has no word of its own and the first argument may already be the
    // script or an option.
    const Options options = ReadOptions(args, 0, {"--separator"}, {}, "");
    if (options.help) return HelpArgs{};
    // Both names go into the message, which often shows a path with an unquoted space: "my
    // presses.txt" arrives as "my" and "presses.txt".
    if (options.positional.size() > 1) {
        throw BatchError("one script at most, not '" + options.positional[0] + "' and '" + options.positional[1] + "'");
    }
    ScriptArgs script;
    script.separator = Separator(options);
    // A "-" is stored like any other path. With no argument, scriptPath stays as ScriptArgs sets
    // it.
    if (!options.positional.empty()) script.scriptPath = options.positional.front();
    return script;
}

}  // namespace

// A mode word counts only in first place. "--separator , run" is script mode with a script named
// "run", and "--theta 0.1 run" fails there because --theta is unknown to it. No arguments at all
// is script mode as well, hence the test for empty before front().
BatchArgs ParseArguments(const std::vector<std::string>& args) {
    if (!args.empty() && args.front() == "run") return ParseRun(args);
    if (!args.empty() && args.front() == "power") return ParsePower(args);
    return ParseScript(args);
}

// A raw string, so "\x09" and "\\" are printed just as they stand, and a closing parenthesis
// directly followed by a double quote would end the text early. The limits are typed out, not
// taken from the constants: a change to kMaxPedigrees or kMaxThreads has to be repeated here, as
// does a change to the option lists above.
std::string HelpText() {
    return R"(Usage:
  linkage-batch [--separator C] [SCRIPT]
  linkage-batch run --theta TEXT --pedigrees N [--clear] [--every K]
                    [--csv FILE] [--plot FILE] [--lod-csv FILE] [--separator C]
  linkage-batch power --theta TEXT --pedigrees N --replicates R
                      [--threads T] [--csv FILE] [--plot FILE] [--separator C]
  linkage-batch --help

The linkage demonstration without its window: presses of "Simulate" from
start-up, with the same pedigrees and the same numbers as the window.

Script mode reads presses from SCRIPT, or from standard input without one
or when SCRIPT is "-". A script named "run", "power" or "-" is given as
./run, ./power or ./-. Each line is
one press: the "Clear values" tick, 0 or 1, a tab, then the theta text
exactly as typed (everything after the first tab, spaces and tabs kept; a
trailing carriage return is dropped). A line may hold up to 16 MiB. After
each press one line is printed, the texts the window shows, tab-separated:
  recombinants, nonrecombinants, RF, D M, D m, d M, d m, chi-square.
A press that fails prints the texts it produced (none when theta is not a
number, the first seven when the haplotype table has an empty row or
column), then "error: " and the window's message, e.g.
  error: 'abc' is not a valid floating point value.
Control characters, invisible marks (zero-width characters, bidirectional
controls, a byte-order mark) and invalid UTF-8 in an echoed text are shown
as escapes such as \x09 for a tab, and a backslash as \\, here and in
every message. The counts carry over from line to line as in one session
at the window.

run presses "Simulate" N times from start-up with theta TEXT (read as the
window reads it, and from 0 to 1) and, with --clear, "Clear values"
ticked. The pedigrees are exactly those the window shows press by press.
It prints a table, one row per press (with --every K every K-th press, and
always the last): press, recombinants, nonrecombinants, RF, its standard
error, the LOD score for linkage (phase known) against free recombination,
the four haplotype counts, the chi-square, its p-value (1 degree of
freedom), r2 and D'. Where the chi-square is undefined (an empty row or
column) the row says "undefined". At most 10000000 presses.
  --csv FILE    the same rows and columns at full precision, with a header
                row; undefined values are empty fields
  --plot FILE   RF with theta and a 95% band, and the chi-square with the
                5% critical value 3.841, against the press (.svg or .png)
  --lod-csv FILE
                the LOD score curve at the last press, with a header row
                (theta,lod): for theta from 0 to 0.5 in steps of 0.01 the
                pooled phase-known LOD of R recombinants and NR
                nonrecombinants, R log10(theta) + NR log10(1 - theta)
                + (R + NR) log10(2) with 0 log10(0) = 0, at full
                precision; -inf at theta 0 once R is not 0

power runs R independent series of N pooled pedigrees with theta TEXT
(from 0 to 1), one after another from the window's random source, and
prints for each n from 1 to N the share of series whose pooled chi-square
exceeds 3.841 (LD detected at 5%) and whose LOD exceeds 3 (linkage
detected). N x R is at most 10000000.
  --threads T   run the series on T threads at once (at most 1024; by
                default one per processor core); the table is the same
                for every T
  --csv FILE    the same table at full precision, with a header row
  --plot FILE   both curves against n (.svg or .png)

Options of all modes:
  --separator C   the decimal separator for theta and the texts, one
                  printable ASCII character other than a digit, "+", "-",
                  "e", "E" or a space; without it the locale's (LC_ALL,
                  LC_NUMERIC, LANG), or "." when the locale gives none
  -h, --help      this text

A FILE is written whole or not at all: into a temporary file beside it,
renamed over it when complete. A replaced file keeps its permissions and
POSIX ACL, and its owner and group where allowed; being a new file, it no
longer shares content with hard links to the old one. A symbolic link is
followed and stays a link. A file that may not be written is refused, as
the shell's ">" refuses it. A FIFO, a device (/dev/null) or /dev/stdout is
written in place, and so is a writable file in a directory that may not be
written, as ">" writes it: such a file is not replaced atomically, and an
interrupted run leaves it incomplete. --csv, --plot and --lod-csv must name
different files, and none may be the file standard output goes to
(--csv x > x).
A progress bar appears on standard error when work takes more than a
second and standard error is a terminal that can draw it (not TERM=dumb).

Exit status: 0 when every press ran (a press's own failure is output, not
an exit status); 2 for bad usage, a malformed or overlong script line
(after the lines before it were printed), a theta or count that run or
power cannot use, a file that cannot be read or written, or a plot that
Qt cannot start to draw; 1 when standard
output cannot take the results (a full disk, a closed pipe), at once. When
interrupted (SIGINT, SIGTERM, SIGHUP) no temporary file is left and each
FILE is either as it was or complete; the status is then 128 + the
signal's number (130 for Ctrl-C). The same holds for every other signal
that ends a program (SIGQUIT, SIGUSR1, SIGALRM, ...). A file-size limit
(ulimit -f) is a file that cannot be written: status 2.

License: GPL-3.0-or-later, the GNU General Public License version 3 or any
later version. This is free software; there is NO WARRANTY.
)";
}

}  // namespace linkage::batch
