// The built linkage-batch, run as a teacher's script runs it: bytes in,
// exact lines and exit codes out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "failing_press.h"
#include "program_run.h"
#include "simulate_command.h"
#include "worked_examples.h"

namespace linkage::batch::test_support {
namespace {

// The macro must expand to a string, the path of the program these tests start.
// FullStandardOutputIsAFailure puts it between single quotes in a shell command, so the path must
// not contain one.
const std::string kProgram = LINKAGE_BATCH_PROGRAM;

// Only describes a run; RunProgram starts it. Tests that need more than arguments and input call
// this directly, and can change the result before running it, as ShortRunAtATerminalShowsNoBar
// does.
ProgramRun Invocation(std::vector<std::string> args, std::string input = {}, std::vector<std::string> env = {},
                      std::filesystem::path cwd = {}) {
    ProgramRun run;
    run.args = std::move(args);
    run.input = std::move(input);
    run.env = std::move(env);
    run.cwd = std::move(cwd);
    return run;
}

ProgramResult RunBatchProgram(std::vector<std::string> args, std::string input = {}) {
    return RunProgram(kProgram, Invocation(std::move(args), std::move(input)));
}

// The window's texts after the first presses from start-up with theta "0.2".
const std::string kFirst = reference::JoinTexts(reference::kFirstTexts);
// Without the tick a press adds its counts to those already there; with it, as in the next
// constant, the counts start again from nothing. The first two numbers show which happened, since
// one press contributes 62 to their sum.
const std::string kSecondPooled = reference::JoinTexts(reference::kSecondPooledTexts);
const std::string kSecondCleared = reference::JoinTexts(reference::kSecondClearedTexts);
// Three pooled presses: 29 + 157 = 186 = 3 x 62, and 29 / 186 = 0.156 prints as 0.16. The cells
// 35, 12, 26 and 23 add up to 96, 32 from each press. Chi follows from them as 96 x (35 x 23 - 12
// x 26)^2 / (47 x 49 x 61 x 35) = 4.75, the divisor being the two row sums times the two column
// sums.
const std::string kThirdPooled = "29\t157\tRF = 0.16\t35\t12\t26\t23\tChi = 4.75";
// The first press with theta 0, and with any theta that never recombines.
const std::string kNeverRecombinant = "0\t62\tRF = 0.00\t11\t1\t13\t7\tChi = 2.84";
// An expected line ending in "..." gives the first texts of an eight-text line.
const std::string kAlwaysRecombinant = "62\t0\tRF = 1.00\t...";

// Compares printed lines with expected ones. The context names the case in a failure message,
// because many cases share this code.
void ExpectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected,
                 const std::string& context) {
    // The loop below indexes both lists, so a difference in length must stop here. It leaves only
    // this function: the calling test is marked as failed but goes on.
    ASSERT_EQ(actual.size(), expected.size()) << context;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& want = expected[i];
        // The length is checked first because size() - 3 would wrap round for a shorter text and
        // compare would then throw.
        if (want.size() >= 3 && want.compare(want.size() - 3, 3, "...") == 0) {
            const std::string prefix = want.substr(0, want.size() - 3);
            // For a line shorter than the prefix substr gives what there is, so the comparison
            // fails normally instead of throwing. Counting the fields as well makes sure that the
            // part left open is still a full line and not, say, an error in place of the last
            // text.
            EXPECT_EQ(actual[i].substr(0, prefix.size()), prefix) << context << ", line " << i + 1;
            EXPECT_EQ(Split(actual[i], '\t').size(), 8u) << context << ", line " << i + 1 << ": " << actual[i];
        } else {
            EXPECT_EQ(actual[i], want) << context << ", line " << i + 1;
        }
    }
}

struct ScriptCase {
    const char* name;
    std::vector<std::string> args;
    std::string script;
    std::vector<std::string> lines;
};

// A theta that cannot be used is an answer, not a failure: its error takes the place of that
// press's line on standard output, the next line is read, and the program still ends with 0.
TEST(EndToEnd, ScriptsPrintTheWindowsTexts) {
    const std::string abc = "error: 'abc' is not a valid floating point value.";
    // 1e39 is past the largest single-precision value, about 3.4 x 10^38, and gives this text, as
    // does 1E600. 1E6000 is reported as invalid instead, like 1ex. None of the four uses up random
    // numbers, since the press after them still prints kFirst.
    const std::string overflow = "error: Floating point overflow.";
    // A script's theta is not held to the range from 0 to 1: -0.1 acts like 0 and "5." like 1,
    // whereas run and power refuse such values. In the case "unticked ticked unticked" the last
    // line has 19 + 105 = 124 = 2 x 62, so the tick dropped the first press and the third was
    // pooled with the second alone.
    const ScriptCase cases[] = {
        {"first press", {}, "0\t0.2\n", {kFirst}},
        {"first press ticked", {}, "1\t0.2\n", {kFirst}},
        {"second pooled", {}, "0\t0.2\n0\t0.2\n", {kFirst, kSecondPooled}},
        {"second cleared", {}, "0\t0.2\n1\t0.2\n", {kFirst, kSecondCleared}},
        {"three pooled", {}, "0\t0.2\n0\t0.2\n0\t0.2\n", {kFirst, kSecondPooled, kThirdPooled}},
        {"unticked ticked unticked",
         {},
         "0\t0.2\n1\t0.2\n0\t0.2\n",
         {kFirst, kSecondCleared, "19\t105\tRF = 0.15\t..."}},
        {"four pooled",
         {},
         "0\t0.2\n0\t0.2\n0\t0.2\n0\t0.2\n",
         {kFirst, kSecondPooled, kThirdPooled, "46\t202\tRF = 0.19\t..."}},
        {"theta 0", {}, "0\t0\n", {kNeverRecombinant}},
        {"theta .", {}, "0\t.\n", {kNeverRecombinant}},
        {"theta -0.1", {}, "0\t-0.1\n", {kNeverRecombinant}},
        {"theta 1e-50", {}, "0\t1e-50\n", {kNeverRecombinant}},
        {"theta 1", {}, "0\t1\n", {kAlwaysRecombinant}},
        {"theta 5.", {}, "0\t5.\n", {kAlwaysRecombinant}},
        {"leading space", {}, "0\t 0.2\n", {kFirst}},
        {"trailing space", {}, "0\t0.2 \n", {kFirst}},
        {"exponent", {}, "0\t2e-1\n", {kFirst}},
        {"trailing zero", {}, "0\t0.20\n", {kFirst}},
        {"invalid takes no draw", {}, "0\tabc\n0\t0.2\n", {abc, kFirst}},
        {"empty theta", {}, "0\t\n1\t0.2\n", {"error: '' is not a valid floating point value.", kFirst}},
        {"overflow and invalid exponents",
         {},
         "0\t1e39\n0\t1E600\n0\t1E6000\n0\t1ex\n0\t0.2\n",
         {overflow, overflow, "error: '1E6000' is not a valid floating point value.",
          "error: '1ex' is not a valid floating point value.", kFirst}},
        {"point where comma is the separator",
         {"--separator", ","},
         "0\t0.2\n",
         {"error: '0.2' is not a valid floating point value."}},
        {"comma separator", {"--separator", ","}, "0\t0,2\n", {"10\t52\tRF = 0,16\t10\t2\t11\t9\tChi = 2,67"}},
        {"comma where point is the separator", {}, "0\t0,2\n", {"error: '0,2' is not a valid floating point value."}},
        {"spaces and tabs after the first tab are theta (a tab echoed as an escape)",
         {},
         "0\t 0.2\t\n",
         {"error: ' 0.2\\x09' is not a valid floating point value."}},
        {"CRLF line ends", {}, "0\t0.2\r\n1\tabc\r\n", {kFirst, abc}},
        {"no final newline", {}, "0\t0.2", {kFirst}},
        {"empty script", {}, "", {}},
    };
    for (const ScriptCase& c : cases) {
        const ProgramResult result = RunBatchProgram(c.args, c.script);
        EXPECT_EQ(result.exitCode, 0) << c.name;
        EXPECT_EQ(result.err, "") << c.name;
        ExpectLines(Lines(result.out), c.lines, c.name);
    }
}

// A script file gives the same lines as standard input; a file named like a
// subcommand is reached as ./run, while a bare "run" is the subcommand.
TEST(EndToEnd, ScriptFileAndSubcommandNames) {
    const ScratchDir dir;
    WriteFile(dir.path() / "run", "0\t0.2\n0\t0.2\n");
    // The relative path is found only because the program is started in the scratch directory.
    ProgramResult result = RunProgram(kProgram, Invocation({"./run"}, "", {}, dir.path()));
    EXPECT_EQ(result.exitCode, 0);
    ExpectLines(Lines(result.out), {kFirst, kSecondPooled}, "./run");

    // The file "run" is still in the working directory, so the complaint about --theta shows that
    // the subcommand wins even when such a file exists.
    result = RunProgram(kProgram, Invocation({"run"}, "", {}, dir.path()));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "linkage-batch: run needs --theta TEXT\n");
}

// The LD failure: the first press from start-up whose own table (ticked)
// has an empty row or column, found with the core.
TEST(EndToEnd, LdFailurePrintsSevenTextsThenTheError) {
    // The failing press is searched for rather than written down. Its number counts from 1, and
    // the search gives the state just before it as well.
    const auto found = reference::FirstFailingPress("0.7");
    ASSERT_TRUE(found) << "no press with an empty row or column";
    const auto failing = static_cast<int>(found->number);
    DemoState state = found->before;
    // Repeats the failing press inside the test, from a copy of that state and with the tick set
    // as in the script below. This gives the seven texts the program has to print before the
    // error.
    const CommandOutcome failed = RunSimulateCommand(state, "0.7", true);

    std::string script;
    // The program starts from its own initial state, so it has to be taken through all the earlier
    // presses to reach the same random numbers. The presses must match those of the search in
    // theta and tick.
    for (int press = 1; press <= failing; ++press) script += "1\t0.7\n";
    script += "0\t0.2\n";  // pools onto the failed press's table and works normally
    const ProgramResult result = RunBatchProgram({}, script);
    EXPECT_EQ(result.exitCode, 0);
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(failing) + 1);

    // Each of the seven texts is followed by a tab, so the error lands in the eighth field, where
    // Chi would be.
    std::string expected;
    for (int i = 0; i < 7; ++i) expected += failed.texts[static_cast<std::size_t>(i)] + "\t";
    EXPECT_EQ(lines[static_cast<std::size_t>(failing) - 1], expected + "error: Invalid floating point operation.");
    const std::vector<std::string> fields = Split(lines[static_cast<std::size_t>(failing) - 1], '\t');
    ASSERT_EQ(fields.size(), 8u);
    // Fields 3 to 6 are the table's cells, a and b in the first row, c and d in the second. Chi
    // divides by the product of the row and column sums. In the first press, 10, 2, 11 and 9 have
    // the sums 12, 20, 21 and 11, and Chi is 2.67; if any sum is 0 the formula becomes 0 / 0.
    const int a = std::stoi(fields[3]), b = std::stoi(fields[4]), c = std::stoi(fields[5]), d = std::stoi(fields[6]);
    EXPECT_TRUE(a + b == 0 || c + d == 0 || a + c == 0 || b + d == 0) << lines[static_cast<std::size_t>(failing) - 1];
    // The press before the failing one and the press after it must both give complete lines, so
    // the error is confined to one line. The index relies on the failing press not being the very
    // first.
    EXPECT_EQ(Split(lines[static_cast<std::size_t>(failing) - 2], '\t').size(), 8u);
    EXPECT_EQ(Split(lines.back(), '\t').size(), 8u);
    EXPECT_EQ(lines.back().find("error"), std::string::npos);
}

// One run that must fail, with what it may still have printed by then. Only part of the message is
// given, since ExpectLines checks the output and the test checks the message's form for all cases
// alike.
struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::vector<std::string> out;  // lines printed before the failure
    std::string message;           // expected in the one line on standard error
};

TEST(EndToEnd, BadUsageAndBadInputExitWithTwo) {
    // The case that passes "run" after --separator takes it as a script's path, so it needs a
    // working directory without a readable file of that name. In the case on pedigrees in all,
    // 1001 x 10000 is 10,010,000, just above the ten million allowed, though each number is
    // acceptable by itself.
    const FailureCase cases[] = {
        {"unknown option", {"--bogus"}, "", {}, "unknown option '--bogus'"},
        {"separator of two characters", {"--separator", ".."}, "", {}, "--separator needs one character that is not"},
        {"empty separator", {"--separator", ""}, "", {}, "--separator needs one character that is not"},
        {"separator without value", {"--separator"}, "", {}, "--separator needs a value"},
        {"missing script", {"/nonexistent/script"}, "", {}, "cannot read '/nonexistent/script'"},
        {"directory as script", {"/"}, "", {}, "cannot read '/'"},
        {"two scripts", {"a", "b"}, "", {}, "one script at most"},
        {"a subcommand only as first argument", {"--separator", ",", "run"}, "", {}, "cannot read 'run'"},
        {"line without tab after good lines",
         {},
         "0\t0.2\n0\t0.2\n1 0.2\n0\t0.2\n",
         {kFirst, kSecondPooled},
         "standard input, line 3: no tab"},
        {"tick other than 0 or 1", {}, "0\t0.2\nx\t0.2\n", {kFirst}, "line 2: the \"Clear values\" tick must be 0 or 1"},
        {"empty line", {}, "\n0\t0.2\n", {}, "line 1: no tab"},
        {"separator that is a digit", {"--separator", "5"}, "", {}, "--separator needs one character that is not"},
        {"separator that is an exponent",
         {"run", "--theta", "0.2", "--pedigrees", "1", "--separator", "e"},
         "",
         {},
         "--separator needs one character that is not"},
        {"theta above 1 for run",
         {"run", "--theta", "1.5", "--pedigrees", "3"},
         "",
         {},
         "--theta '1.5' is not a probability: run and power need a theta from 0 to 1"},
        {"negative theta for power",
         {"power", "--theta", "-0.1", "--pedigrees", "3", "--replicates", "2"},
         "",
         {},
         "--theta '-0.1' is not a probability"},
        {"bad theta for run",
         {"run", "--theta", "abc", "--pedigrees", "3"},
         "",
         {},
         "'abc' is not a valid floating point value."},
        {"comma theta for run",
         {"run", "--theta", "0,2", "--pedigrees", "3"},
         "",
         {},
         "'0,2' is not a valid floating point value."},
        {"overflowing theta for power",
         {"power", "--theta", "1e39", "--pedigrees", "3", "--replicates", "2"},
         "",
         {},
         "Floating point overflow."},
        {"zero pedigrees",
         {"run", "--theta", "0.2", "--pedigrees", "0"},
         "",
         {},
         "--pedigrees needs a positive whole number"},
        {"negative pedigrees",
         {"run", "--theta", "0.2", "--pedigrees", "-3"},
         "",
         {},
         "--pedigrees needs a positive whole number"},
        {"fractional replicates",
         {"power", "--theta", "0.2", "--pedigrees", "3", "--replicates", "2.5"},
         "",
         {},
         "--replicates needs a positive whole number"},
        {"too many presses", {"run", "--theta", "0.2", "--pedigrees", "10000001"}, "", {}, "too many"},
        {"absurd count", {"run", "--theta", "0.2", "--pedigrees", "99999999999999999999999"}, "", {}, "far too large"},
        {"too many pedigrees in all",
         {"power", "--theta", "0.2", "--pedigrees", "1001", "--replicates", "10000"},
         "",
         {},
         "pedigrees in all"},
        {"missing replicates", {"power", "--theta", "0.2", "--pedigrees", "3"}, "", {}, "power needs --replicates"},
        {"zero every", {"run", "--theta", "0.2", "--pedigrees", "3", "--every", "0"}, "", {}, "--every needs"},
        {"plot of unknown kind", {"run", "--theta", "0.2", "--pedigrees", "3", "--plot", "chart.pdf"}, "", {}, "--plot"},
        {"csv in a missing directory",
         {"run", "--theta", "0.2", "--pedigrees", "3", "--csv", "/nonexistent/dir/x.csv"},
         "",
         {},
         "cannot write '/nonexistent/dir/x.csv': No such file or directory"},
        {"option of the other subcommand",
         {"power", "--theta", "0.2", "--pedigrees", "3", "--replicates", "2", "--clear"},
         "",
         {},
         "unknown option '--clear' for power"},
    };
    for (const FailureCase& c : cases) {
        const ProgramResult result = RunBatchProgram(c.args, c.input);
        EXPECT_EQ(result.exitCode, 2) << c.name;
        ExpectLines(Lines(result.out), c.out, c.name);
        const std::vector<std::string> errLines = Lines(result.err);
        // Exactly one line, so that a script can log it whole. The checks below read errLines[0],
        // so this one has to end the test when there is none.
        ASSERT_EQ(errLines.size(), 1u) << c.name << ": " << result.err;
        // With 0 as its start position rfind can match only at the beginning, which makes this a
        // test for the prefix.
        EXPECT_EQ(errLines[0].rfind("linkage-batch: ", 0), 0u) << c.name;
        EXPECT_NE(errLines[0].find(c.message), std::string::npos) << c.name << ": " << errLines[0];
    }
}

// The cases above look for a part of the message; here the whole of standard error is compared, so
// a missing full stop, a second one or any added text would be noticed.
TEST(EndToEnd, ThetaMessagesAreTheWindowsWithItsFullStop) {
    EXPECT_EQ(RunBatchProgram({"run", "--theta", "abc", "--pedigrees", "3"}).err,
              "linkage-batch: 'abc' is not a valid floating point value.\n");
    EXPECT_EQ(RunBatchProgram({"power", "--theta", "1E600", "--pedigrees", "3", "--replicates", "1"}).err,
              "linkage-batch: Floating point overflow.\n");
}

// The three ways of asking for help must all succeed and write to standard output, leaving
// standard error empty. Asking after "run" still has to cover the other modes.
TEST(EndToEnd, HelpDescribesEveryMode) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"run", "--help"}}) {
        const ProgramResult result = RunBatchProgram(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        // These pieces must appear word for word, so rewording the help around them is free, but
        // changing one of them means changing this list.
        for (const char* topic : {"--separator", "SCRIPT", "run --theta", "power --theta", "--every", "--csv", "--plot",
                                  "--replicates", "exactly those the window shows", "Exit status", "renamed over it",
                                  "hard links", "/dev/stdout", "16 MiB", "130 for Ctrl-C"}) {
            EXPECT_NE(result.out.find(topic), std::string::npos) << topic;
        }
    }
}

// Results that never reached standard output are not a success.
TEST(EndToEnd, FullStandardOutputIsAFailure) {
    // Writing to /dev/full fails as on a full disk. Buffered output meets that error only when it
    // is flushed, possibly after all the work is done, so the program has to check its output at
    // the end too.
    for (const char* args : {" --help", " run --theta 0.2 --pedigrees 2000"}) {
        const std::string command = "'" + kProgram + "'" + args + " > /dev/full 2> /dev/null";
        // std::system returns a wait status, not the exit code, so it is taken apart with the
        // macros below; WEXITSTATUS means something only once WIFEXITED holds. The expected code
        // is 1, where bad usage gives 2.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), 1) << command;
    }
}

// Failed output files leave nothing behind: not the target, not a temporary.
TEST(EndToEnd, UnwritableOutputLeavesNoFile) {
    const ScratchDir dir;
    // A directory stands where the CSV should go, so the file cannot be put in place. The file
    // inside it shows afterwards that the directory was neither emptied nor replaced.
    std::filesystem::create_directory(dir.path() / "taken");
    WriteFile(dir.path() / "taken" / "keep", "x");
    const ProgramResult result =
        RunBatchProgram({"run", "--theta", "0.2", "--pedigrees", "3", "--csv", (dir.path() / "taken").string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("Is a directory"), std::string::npos) << result.err;
    // The listing would also show a temporary file left beside the target.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});
    EXPECT_EQ(ReadFile(dir.path() / "taken" / "keep"), "x");

    // A good CSV is not written when the plot beside it is refused.
    const ProgramResult refused =
        RunBatchProgram({"power", "--theta", "0.2", "--pedigrees", "3", "--replicates", "2", "--csv",
                         (dir.path() / "p.csv").string(), "--plot", (dir.path() / "p.gif").string()});
    // The plot's name ends in a kind that is not supported. Empty standard output shows that this
    // is found before any result is printed, and the listing below that p.csv was not created
    // either.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});
}

// The progress bar waits a second before it shows, so a short run at a
// terminal prints exactly what it prints into a file and nothing on standard
// error. The bar itself, at a terminal and not, is tested on a fake clock in
// progress_bar_test.cpp.
TEST(EndToEnd, ShortRunAtATerminalShowsNoBar) {
    const std::vector<std::string> args = {"run", "--theta", "0.2", "--pedigrees", "3000", "--every", "1000"};
    ProgramRun atTerminal = Invocation(args);
    // This relies on the run taking less than the second the bar waits; on a machine slow enough
    // to exceed it the bar would appear and the check for empty standard error would fail.
    atTerminal.errOnTerminal = true;
    const ProgramResult shown = RunProgram(kProgram, atTerminal);
    // Random numbers start from the same state in every run, so two runs with equal arguments can
    // be compared byte for byte.
    const ProgramResult toFile = RunProgram(kProgram, Invocation(args));
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.out, toFile.out);
}

// The locale's decimal separator applies to theta and the texts, never to the
// tables and CSV, which keep the point for the programs that read them. The
// comma locale is compiled into a scratch directory, so the test needs
// localedef and the locale sources, and fails without them.
TEST(EndToEnd, LocaleDecimalSeparator) {
    const ScratchDir dir;
    // The output path contains a slash, so localedef writes the locale there instead of into the
    // system's own store. Its last part must be the locale's name, because LOCPATH names the
    // directory above and the C library looks for "de_DE" inside it.
    const std::string build =
        "localedef -i de_DE -f ISO-8859-1 " + (dir.path() / "de_DE").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0)
        << "cannot compile a comma locale: are localedef and the locale sources installed?";
    const std::vector<std::string> comma = {"LOCPATH=" + dir.path().string(), "LC_ALL=de_DE"};

    // With the comma in force the point is no longer accepted, so the second line is refused
    // although it would be fine by default.
    ProgramResult result = RunProgram(kProgram, Invocation({}, "0\t0,2\n0\t0.2\n", comma));
    ExpectLines(Lines(result.out),
                {"10\t52\tRF = 0,16\t10\t2\t11\t9\tChi = 2,67", "error: '0.2' is not a valid floating point value."},
                "comma locale");
    // The numeric category is read on its own: another category naming a
    // locale that is missing here (LC_CTYPE=UTF-8, as ssh from some machines
    // sends) does not lose it, and LC_ALL over LC_NUMERIC over LANG decides.
    const std::string locpath = "LOCPATH=" + dir.path().string();
    // In each row the variable that decides is set against others that would give a different
    // answer or cannot be loaded. The last row shows that a missing locale in LC_ALL is not passed
    // over in favour of LC_NUMERIC: the separator falls back to the point. Each row needs at least
    // three entries, because the failure message reads env[1] and env[2].
    const struct {
        std::vector<std::string> env;
        const char* rf;
    } precedence[] = {
        {{locpath, "LANG=de_DE", "LC_CTYPE=UTF-8"}, "RF = 0,16"},
        {{locpath, "LC_NUMERIC=de_DE", "LC_CTYPE=no_SUCH", "LC_MESSAGES=no_SUCH"}, "RF = 0,16"},
        {{locpath, "LANG=C", "LC_NUMERIC=de_DE"}, "RF = 0,16"},
        {{locpath, "LANG=de_DE", "LC_NUMERIC=C"}, "RF = 0.16"},
        {{locpath, "LC_ALL=C", "LC_NUMERIC=de_DE"}, "RF = 0.16"},
        {{locpath, "LC_ALL=no_SUCH", "LC_NUMERIC=de_DE"}, "RF = 0.16"},
    };
    for (const auto& c : precedence) {
        // Theta has to be typed with the separator the row expects; otherwise the press prints an
        // error and no RF at all.
        const std::string theta = std::string(c.rf).find(',') != std::string::npos ? "0,2" : "0.2";
        result = RunProgram(kProgram, Invocation({}, "0\t" + theta + "\n", c.env));
        EXPECT_NE(result.out.find(c.rf), std::string::npos) << c.env[1] << " " << c.env[2] << ": " << result.out;
    }

    // An explicit --separator wins over the environment, so the same comma locale now gives the
    // default texts.
    result = RunProgram(kProgram, Invocation({"--separator", "."}, "0\t0.2\n", comma));
    ExpectLines(Lines(result.out), {kFirst}, "--separator over the locale");

    const std::string csv = (dir.path() / "run.csv").string();
    result = RunProgram(kProgram, Invocation({"run", "--theta", "0,2", "--pedigrees", "1", "--csv", csv}, "", comma));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // One pedigree has 10 of 62, which is 0.16129. The table rounds it to four decimals, and the
    // spaces in the searched text make sure it is a whole cell.
    EXPECT_NE(result.out.find(" 0.1613 "), std::string::npos) << result.out;
    // The CSV holds the same quotient to 17 significant digits. The commas around it are field
    // separators, so the number itself must be written with a point.
    EXPECT_NE(ReadFile(csv).find(",0.16129032258064516,"), std::string::npos) << ReadFile(csv);
}

// linkage-batch's output is an interface for scripts: a German desktop
// changes none of its texts, messages or help (the separator is fixed, so
// only the language could differ).
TEST(EndToEnd, GermanLanguageSettingsChangeNoText) {
    // LANGUAGE is the list of preferred languages that gettext consults ahead of the locale
    // variables, so the usual ways of asking for German are all set together.
    const std::vector<std::string> german = {"LANGUAGE=de:fr", "LC_MESSAGES=de_DE.UTF-8", "LANG=de_DE.UTF-8"};
    const struct {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"--separator", "."}, "0\t0.2\n0\tabc\n1\t1e39\n"},
        {{"--help"}, ""},
        {{"run", "--theta", "x"}, ""},
        {{"--no-such-option"}, ""},
    };
    // The reference is a second run without these settings, not a stored text, so rewording a
    // message does not break this test. Results, errors and exit code are compared separately, and
    // args[0] names the case, so each needs at least one argument.
    for (const auto& c : cases) {
        const ProgramResult english = RunProgram(kProgram, Invocation(c.args, c.input));
        const ProgramResult germanRun = RunProgram(kProgram, Invocation(c.args, c.input, german));
        EXPECT_EQ(germanRun.out, english.out) << c.args[0];
        EXPECT_EQ(germanRun.err, english.err) << c.args[0];
        EXPECT_EQ(germanRun.exitCode, english.exitCode) << c.args[0];
    }
    // The cases did reach the messages, not only the results.
    const ProgramResult failed = RunProgram(kProgram, Invocation({"--separator", "."}, "0\tabc\n", german));
    EXPECT_NE((failed.out + failed.err).find("'abc' is not a valid floating point value"), std::string::npos);
}

}  // namespace
}  // namespace linkage::batch::test_support
