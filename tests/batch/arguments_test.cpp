/*
 * Feeds argument lists straight to ParseArguments and checks what comes back, without starting the
 * program. A good list yields a variant whose type is the mode: script, run, power or help.
 * std::get throws when the variant holds another mode, so each unpacking also checks that the
 * right mode was chosen. A bad list must throw BatchError, whose message is compared with the
 * expected wording.
 */
#include <gtest/gtest.h>

#include "arguments.h"
#include "batch_error.h"

namespace linkage::batch {
namespace {

using Args = std::vector<std::string>;

// Without a subcommand the arguments are at most one script path and the separator, in either
// order. Both results are optional, so a caller can tell an option that was not given from any
// value that was.
TEST(Arguments, ScriptMode) {
    const auto none = std::get<ScriptArgs>(ParseArguments({}));
    EXPECT_FALSE(none.separator);
    EXPECT_FALSE(none.scriptPath);

    const auto both = std::get<ScriptArgs>(ParseArguments({"--separator", ",", "presses.txt"}));
    EXPECT_EQ(both.separator, ',');
    EXPECT_EQ(both.scriptPath, "presses.txt");

    // The value may also be joined to its option by '='. The path "./run" differs from the bare
    // word "run", so even as first argument it stays a script.
    const auto joined = std::get<ScriptArgs>(ParseArguments({"./run", "--separator=;"}));
    EXPECT_EQ(joined.separator, ';');
    EXPECT_EQ(joined.scriptPath, "./run");

    // Only the first argument selects a subcommand.
    EXPECT_EQ(std::get<ScriptArgs>(ParseArguments({"--separator", ".", "power"})).scriptPath, "power");
    EXPECT_TRUE(std::holds_alternative<HelpArgs>(ParseArguments({"x", "--help"})));
}

TEST(Arguments, RunAndPower) {
    const auto run = std::get<RunArgs>(ParseArguments({"run", "--pedigrees", "250", "--theta", "-0.1", "--clear",
                                                       "--every=10", "--csv", "a.csv", "--plot", "a.svg",
                                                       "--lod-csv=lod.csv"}));
    EXPECT_EQ(run.theta, "-0.1");  // a value is taken as typed, even when it looks like an option
    EXPECT_EQ(run.pedigrees, 250);
    EXPECT_TRUE(run.clearValues);
    EXPECT_EQ(run.every, 10);
    EXPECT_EQ(run.csvPath, "a.csv");
    EXPECT_EQ(run.plotPath, "a.svg");
    EXPECT_EQ(run.lodCsvPath, "lod.csv");
    EXPECT_FALSE(run.separator);

    // An empty theta is accepted here and kept as text, so parsing the arguments does not judge
    // theta. Leading zeros do not count against the limit: "0010000000" is ten million, exactly
    // the most allowed.
    const auto defaults = std::get<RunArgs>(ParseArguments({"run", "--theta", "", "--pedigrees", "0010000000"}));
    EXPECT_EQ(defaults.theta, "");
    EXPECT_EQ(defaults.pedigrees, kMaxPedigrees);
    EXPECT_FALSE(defaults.clearValues);
    EXPECT_EQ(defaults.every, 1);
    EXPECT_FALSE(defaults.csvPath);
    EXPECT_FALSE(defaults.lodCsvPath);

    const auto power = std::get<PowerArgs>(ParseArguments(
        {"power", "--theta", "0,3", "--pedigrees", "1000", "--replicates", "10000", "--separator", ","}));
    EXPECT_EQ(power.theta, "0,3");
    EXPECT_EQ(power.pedigrees, 1000);
    EXPECT_EQ(power.replicates, 10000);
    EXPECT_EQ(power.separator, ',');
    EXPECT_EQ(power.threads, 0);  // one per core
    EXPECT_EQ(std::get<PowerArgs>(ParseArguments({"power", "--theta", "0.2", "--pedigrees", "1", "--replicates", "1",
                                                  "--threads=1024"}))
                  .threads,
              kMaxThreads);
}

TEST(Arguments, BadUsageNamesTheProblem) {
    struct Case {
        Args args;
        const char* message;
    };
    // Each row breaks one rule, with the rest of its list well formed. The two size messages
    // differ: 10000001 is a readable number above the limit, while 9223372036854775808 is 2^63,
    // one more than a signed 64-bit integer holds. For power the product counts as well: 10001 x
    // 1000 is 10,001,000. The row with two factors of 9 x 10^18 has a product that no 64-bit
    // integer holds, and it must still be refused rather than wrap round to a small number.
    const Case cases[] = {
        {{"-x"}, "unknown option '-x' (see --help)"},
        {{"--separator"}, "option --separator needs a value"},
        {{"--separator", "ab"},
         "--separator needs one character that is not a digit, sign, e, E, space or control "
         "character, not 'ab'"},
        {{"--separator="},
         "--separator needs one character that is not a digit, sign, e, E, space or control "
         "character, not ''"},
        {{"--separator", ",", "--separator", "."}, "option --separator given twice"},
        {{"a", "b"}, "one script at most, not 'a' and 'b'"},
        {{"run", "--pedigrees", "3"}, "run needs --theta TEXT"},
        {{"run", "--theta", "0.2"}, "run needs --pedigrees N"},
        {{"run", "--theta", "0.2", "--pedigrees", "3", "extra"}, "run takes no argument 'extra' (see --help)"},
        {{"run", "--theta", "0.2", "--pedigrees", "3", "--replicates", "2"}, "unknown option '--replicates' for run"},
        {{"run", "--theta", "0.2", "--pedigrees", "3", "--clear=1"}, "option --clear takes no value"},
        {{"run", "--theta", "0.2", "--theta", "0.3", "--pedigrees", "3"}, "option --theta given twice"},
        {{"run", "--theta", "0.2", "--pedigrees", "0"}, "--pedigrees needs a positive whole number, not '0'"},
        {{"run", "--theta", "0.2", "--pedigrees", "+5"}, "--pedigrees needs a positive whole number, not '+5'"},
        {{"run", "--theta", "0.2", "--pedigrees", "1e3"}, "--pedigrees needs a positive whole number, not '1e3'"},
        {{"run", "--theta", "0.2", "--pedigrees", " 5"}, "--pedigrees needs a positive whole number, not ' 5'"},
        {{"run", "--theta", "0.2", "--pedigrees", ""}, "--pedigrees needs a positive whole number, not ''"},
        {{"run", "--theta", "0.2", "--pedigrees", "10000001"}, "--pedigrees 10000001 is too many (at most 10000000)"},
        {{"run", "--theta", "0.2", "--pedigrees", "9223372036854775808"},
         "--pedigrees 9223372036854775808 is far too large"},
        {{"run", "--theta", "0.2", "--pedigrees", "5", "--every", "-1"},
         "--every needs a positive whole number, not '-1'"},
        {{"power", "--theta", "0.2", "--pedigrees", "3"}, "power needs --replicates R"},
        {{"power", "--theta", "0.2", "--pedigrees", "3", "--replicates", "0"},
         "--replicates needs a positive whole number, not '0'"},
        {{"power", "--theta", "0.2", "--pedigrees", "10001", "--replicates", "1000"},
         "--pedigrees 10001 x --replicates 1000 is too many (at most 10000000 pedigrees in all)"},
        {{"power", "--theta", "0.2", "--pedigrees", "9000000000000000000", "--replicates", "9000000000000000000"},
         "is too many"},
        {{"power", "--theta", "0.2", "--pedigrees", "3", "--replicates", "2", "--every", "2"},
         "unknown option '--every' for power"},
        {{"power", "--theta", "0.2", "--pedigrees", "3", "--replicates", "2", "--threads", "0"},
         "--threads needs a positive whole number, not '0'"},
        {{"power", "--theta", "0.2", "--pedigrees", "3", "--replicates", "2", "--threads", "1025"},
         "--threads 1025 is too many (at most 1024)"},
        {{"run", "--theta", "0.2", "--pedigrees", "3", "--threads", "2"}, "unknown option '--threads' for run"},
    };
    for (const Case& c : cases) {
        try {
            ParseArguments(c.args);
            // This failure does not end the test, so the remaining rows still run. An exception of
            // another type is not caught below and would end it.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const BatchError& error) {
            // The expected text only has to occur somewhere in the message, which lets a row give
            // just the part that matters, such as "is too many".
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// A separator must keep theta texts and output lines unambiguous: nothing a
// number is made of, no blank, no control character, no lone non-ASCII byte.
TEST(Arguments, SeparatorKeepsTextsUnambiguous) {
    // The list shows that the rule goes by what could be confused with a number, not by what is
    // usual: letters other than e and E pass, and so do '/' and '~'.
    for (const std::string accepted : {",", ".", "'", ";", "_", "/", "~", "a", "x", "!"}) {
        const auto parsed = ParseArguments({"--separator", accepted});
        EXPECT_EQ(std::get<ScriptArgs>(parsed).separator, accepted[0]) << accepted;
    }
    // The zero byte is built with a count because a plain literal would end at it and give an
    // empty string. The last entry is one character in UTF-8 but two bytes, so it fails for its
    // length, while "\xb7" alone fails as a byte outside ASCII.
    const std::vector<std::string> refusedSeparators = {"0",    "5",    "9",    "+",       "-",  "e",
                                                        "E",    " ",    "\t",   "\n",      "\r", std::string(1, '\0'),
                                                        "\x1b", "\x7f", "\xb7", "\xc2\xb7"};
    for (const std::string& refused : refusedSeparators) {
        for (const char* mode : {"script", "run", "power"}) {
            Args args = {"--separator", refused};
            if (std::string(mode) != "script") {
                // The subcommands get all the options they require, so that the separator is the
                // only thing left to refuse. Otherwise a missing option would also throw
                // BatchError and the check would pass for the wrong reason.
                args = {mode, "--theta", "0.2", "--pedigrees", "3", "--separator", refused};
                if (std::string(mode) == "power") args.insert(args.end(), {"--replicates", "2"});
            }
            // The byte is printed as a number because many of these cannot be seen. Going through
            // unsigned char keeps it positive: "\xb7" shows as 183.
            EXPECT_THROW(ParseArguments(args), BatchError)
                << mode << " accepted separator byte " << static_cast<int>(static_cast<unsigned char>(refused[0]));
        }
    }
}

// The limit is on pedigrees times replicates: 10000 x 1000 and 1 x 10000000 both meet ten million
// exactly and pass. With 2 pedigrees, 5000001 replicates make 10,000,002, the first product above
// it, though each number alone is within bounds.
TEST(Arguments, LimitsAreInclusive) {
    EXPECT_NO_THROW(ParseArguments({"power", "--theta", "0.2", "--pedigrees", "10000", "--replicates", "1000"}));
    EXPECT_NO_THROW(ParseArguments({"power", "--theta", "0.2", "--pedigrees", "1", "--replicates", "10000000"}));
    EXPECT_THROW(ParseArguments({"power", "--theta", "0.2", "--pedigrees", "2", "--replicates", "5000001"}),
                 BatchError);
}

}  // namespace
}  // namespace linkage::batch
