/*
 * Runs the press table in-process and checks the printed table, the CSV and the LOD curve against
 * each other and against independent answers. RunWithCsv does a run in a scratch directory and
 * returns both tables split into cells, header at index 0, so press i of an unthinned run is at
 * index i. The references are script mode fed the same presses, the LOD formula recomputed in long
 * double, and FirstFailingPress for a press without a chi-square. The last tests check which files
 * a refused or completed run leaves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "batch_error.h"
#include "failing_press.h"
#include "number_text.h"
#include "program_run.h"
#include "progress_bar.h"
#include "run_command.h"
#include "run_table.h"
#include "script_mode.h"

namespace linkage::batch {
namespace {

// The extended value nearest to a decimal field of the CSV, such as
// "0.16129032258064516" or "2.5e-05".
Extended DecimalText(const std::string& field) {
    // For "2.5e-05" e is 3, so the mantissa is "2.5" and the exponent -5, and DecimalToExtended
    // gets the digits "2" and "5" apart. Without an exponent e is npos and substr takes the whole
    // field. The sign is passed as false, so the field must not be negative.
    const std::size_t e = field.find_first_of("eE");
    const std::string mantissa = field.substr(0, e);
    const std::int64_t exponent = e == std::string::npos ? 0 : std::stoll(field.substr(e + 1));
    const std::size_t point = mantissa.find('.');
    const std::string_view digits(mantissa);
    bool overflow = false;
    if (point == std::string::npos) return Extended(DecimalToExtended(false, digits, {}, exponent, overflow));
    return Extended(DecimalToExtended(false, digits.substr(0, point), digits.substr(point + 1), exponent, overflow));
}

using results::RunColumnNames;
using test_support::Lines;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::Split;

struct RunOutput {
    std::vector<std::vector<std::string>> table;  // stdout rows split at blanks, header first
    std::vector<std::vector<std::string>> csv;    // CSV rows split at commas, header first
};

// Reading with >> takes a run of blanks as one gap, so padding makes no empty words; a blank cell
// would vanish and shift those after it.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// args is a copy, so setting csvPath leaves the caller's arguments alone. The CSV is split at
// commas even when separator is a comma, which works only if its numbers keep the point.
RunOutput RunWithCsv(RunArgs args, char separator = '.') {
    const ScratchDir dir;
    args.csvPath = (dir.path() / "run.csv").string();
    std::ostringstream out, err;
    ProgressBar progress(err, false);
    RunPressTable(args, separator, out, progress);
    RunOutput output;
    for (const std::string& line : Lines(out.str())) output.table.push_back(Words(line));
    for (const std::string& line : Lines(ReadFile(*args.csvPath))) output.csv.push_back(Split(line, ','));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"run.csv"});
    return output;
}

// Feeds script mode one identical line per press. The answers have no header, so press i is at
// index i - 1.
std::vector<std::string> ScriptLines(const std::string& theta, bool clear, int presses, char separator) {
    std::string script;
    for (int i = 0; i < presses; ++i) script += (clear ? "1\t" : "0\t") + theta + "\n";
    std::istringstream in(script);
    std::ostringstream out;
    RunScript(in, "script", out, separator);
    return Lines(out.str());
}

// run's rows are the pedigrees that script mode (and so the window) shows
// press by press: the same counts, and RF and chi-square that give the same
// two-decimal texts.
TEST(RunCommand, RowsMatchScriptModePressByPress) {
    struct Case {
        const char* theta;
        bool clear;
        char separator;
    };
    const int presses = 12;
    for (const Case& c : {Case{"0.2", false, '.'}, Case{"0.2", true, '.'}, Case{"0,35", false, ','}}) {
        RunArgs args;
        args.theta = c.theta;
        args.pedigrees = presses;
        args.clearValues = c.clear;
        const RunOutput run = RunWithCsv(args, c.separator);
        const std::vector<std::string> script = ScriptLines(c.theta, c.clear, presses, c.separator);
        ASSERT_EQ(run.csv.size(), presses + 1u);
        ASSERT_EQ(run.table.size(), presses + 1u);
        EXPECT_EQ(run.csv[0], RunColumnNames());
        EXPECT_EQ(run.table[0], RunColumnNames());
        for (int press = 1; press <= presses; ++press) {
            const std::vector<std::string>& row = run.csv[static_cast<std::size_t>(press)];
            const std::vector<std::string> texts = Split(script[static_cast<std::size_t>(press) - 1], '\t');
            // The fields are R, NR, "RF = ...", four cells and "Chi = ...". At theta 0.2 the first
            // press counts 10 and 52, so RF is 10 / 62 = 0.16129... in the CSV and "RF = 0.16" in
            // the script's answer.
            ASSERT_EQ(texts.size(), 8u);
            const std::string where =
                std::string(c.theta) + (c.clear ? " ticked" : "") + ", press " + std::to_string(press);
            EXPECT_EQ(row[0], std::to_string(press)) << where;
            EXPECT_EQ(row[1], texts[0]) << where;
            EXPECT_EQ(row[2], texts[1]) << where;
            EXPECT_EQ("RF = " + FormatTwoDecimals(DecimalText(row[3]), c.separator), texts[2]) << where;
            // The cells are CSV columns 6 to 9 but script fields 3 to 6; columns 4 and 5 have no
            // counterpart in the script's answer.
            for (int cell = 0; cell < 4; ++cell) EXPECT_EQ(row[6 + cell], texts[3 + cell]) << where;
            EXPECT_EQ("Chi = " + FormatTwoDecimals(DecimalText(row[10]), c.separator), texts[7]) << where;
            // The table shows the same row.
            const std::vector<std::string>& shown = run.table[static_cast<std::size_t>(press)];
            ASSERT_EQ(shown.size(), row.size()) << where;
            for (int column : {0, 1, 2, 6, 7, 8, 9}) EXPECT_EQ(shown[column], row[column]) << where;
            // Half a unit in the fourth decimal for RF, and in the third for chi-square below:
            // room for the table's rounding and no more.
            EXPECT_NEAR(std::stod(shown[3]), std::stod(row[3]), 0.00005) << where;
            EXPECT_NEAR(std::stod(shown[10]), std::stod(row[10]), 0.0005) << where;
        }
    }
}

// Rows fall at the multiples of every and at the last press: 10 by 3 gives 3, 6, 9 and 10. In 10
// by 5 the last press is already a multiple and must not come twice; a step of 20 leaves only
// press 10.
TEST(RunCommand, EveryKeepsEveryKthPressAndTheLast) {
    struct Case {
        std::int64_t pedigrees, every;
        std::vector<std::string> presses;
    };
    const Case cases[] = {
        {10, 3, {"3", "6", "9", "10"}},
        {10, 5, {"5", "10"}},
        {10, 20, {"10"}},
        {4, 1, {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        RunArgs args;
        args.theta = "0.2";
        args.pedigrees = c.pedigrees;
        args.every = c.every;
        const RunOutput run = RunWithCsv(args);
        std::vector<std::string> tablePresses, csvPresses;
        for (std::size_t i = 1; i < run.table.size(); ++i) tablePresses.push_back(run.table[i][0]);
        for (std::size_t i = 1; i < run.csv.size(); ++i) csvPresses.push_back(run.csv[i][0]);
        EXPECT_EQ(tablePresses, c.presses) << "--every " << c.every;
        EXPECT_EQ(csvPresses, c.presses) << "--every " << c.every;
    }
    // Thinning the rows changes none of them.
    RunArgs all;
    all.theta = "0.2";
    all.pedigrees = 10;
    RunArgs thinned = all;
    thinned.every = 3;
    // Index 3 of the thinned CSV and index 9 of the full one are both press 9. Equal rows show
    // that skipped presses still add to the counts.
    EXPECT_EQ(RunWithCsv(thinned).csv[3], RunWithCsv(all).csv[9]);
}

// A press whose table has an empty row or column is a row that says so.
TEST(RunCommand, UndefinedChiSquareIsARowNotAFailure) {
    const auto found = reference::FirstFailingPress("0.7");
    ASSERT_TRUE(found);
    const std::int64_t failing = found->number;
    RunArgs args;
    args.theta = "0.7";
    // Ticked, so the table holds this press's counts alone; the counts of earlier presses could
    // fill the empty row or column.
    args.clearValues = true;
    args.pedigrees = failing;
    args.every = failing;
    const RunOutput run = RunWithCsv(args);
    ASSERT_EQ(run.table.size(), 2u);
    ASSERT_EQ(run.csv.size(), 2u);
    const std::vector<std::string>& shown = run.table[1];
    const std::vector<std::string>& row = run.csv[1];
    EXPECT_EQ(shown[0], std::to_string(failing));
    for (int column : {10, 11, 12, 13}) {
        EXPECT_EQ(shown[column], "undefined") << RunColumnNames()[column];
        EXPECT_EQ(row[column], "") << RunColumnNames()[column];
    }
    EXPECT_FALSE(row[3].empty());
}

// --lod-csv is the curve of the counts the last row shows, worked out here
// from the formula itself in extended precision: theta k / 100 for k = 0 to
// 50, R log10(theta) + NR log10(1 - theta) + (R + NR) log10(2).
TEST(RunCommand, LodCsvIsTheCurveOfTheLastPressesCounts) {
    struct Case {
        const char* theta;
        std::int64_t pedigrees;
        bool clear;
    };
    for (const Case& c : {Case{"0.2", 4, false}, Case{"0.2", 4, true}, Case{"0", 2, false}, Case{"0.9", 3, false}}) {
        const ScratchDir dir;
        RunArgs args;
        args.theta = c.theta;
        args.pedigrees = c.pedigrees;
        args.clearValues = c.clear;
        args.csvPath = (dir.path() / "run.csv").string();
        args.lodCsvPath = (dir.path() / "lod.csv").string();
        std::ostringstream out, err;
        ProgressBar progress(err, false);
        RunPressTable(args, '.', out, progress);
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"lod.csv", "run.csv"}));
        const std::vector<std::string> last = Split(Lines(ReadFile(*args.csvPath)).back(), ',');
        const std::int64_t r = std::stoll(last[1]), nr = std::stoll(last[2]);
        // A pedigree adds 62 to R + NR: 248 after four presses, but 62 when ticked, as earlier
        // counts are cleared.
        EXPECT_EQ(r + nr, 62 * (c.clear ? 1 : c.pedigrees)) << c.theta;
        const double peak = std::stod(last[5]);
        const std::vector<std::string> lines = Lines(ReadFile(*args.lodCsvPath));
        ASSERT_EQ(lines.size(), 52u) << c.theta;
        EXPECT_EQ(lines[0], "theta,lod");
        for (int k = 0; k <= 50; ++k) {
            const std::vector<std::string> fields = Split(lines[static_cast<std::size_t>(k) + 1], ',');
            ASSERT_EQ(fields.size(), 2u) << lines[static_cast<std::size_t>(k) + 1];
            EXPECT_EQ(std::stod(fields[0]), k / 100.0) << fields[0];
            const long double theta = k / 100.0L;
            long double expected = static_cast<long double>(r + nr) * std::log10(2.0L);
            // A zero count drops its term: at k = 0 log10(theta) is minus infinity, and 0 times
            // that would be NaN instead of 0.
            if (r > 0) expected += static_cast<long double>(r) * std::log10(theta);
            if (nr > 0) expected += static_cast<long double>(nr) * std::log10(1 - theta);
            if (k == 0 && r > 0) {
                EXPECT_EQ(fields[1], "-inf") << c.theta;
                continue;
            }
            const double lod = std::stod(fields[1]);
            // The tolerance is relative above 1 and absolute below: 2e-11 for an expected LOD of
            // 20, 1e-12 for 0.3.
            EXPECT_NEAR(lod, static_cast<double>(expected), static_cast<double>(1e-12L * std::max(1.0L, std::fabs(expected))))
                << c.theta << " at " << fields[0];
            // The run's LOD is the curve's peak at RF, above every point of
            // the curve when RF is in its range.
            if (2 * r <= r + nr) { EXPECT_LE(lod, peak + 1e-12) << c.theta << " at " << fields[0]; }
        }
    }
}

// Theta must be refused before anything is written: not even the table's header may reach out.
TEST(RunCommand, BadThetaWritesNoFile) {
    const ScratchDir dir;
    RunArgs args;
    args.theta = "abc";
    args.pedigrees = 3;
    args.csvPath = (dir.path() / "run.csv").string();
    std::ostringstream out, err;
    ProgressBar progress(err, false);
    try {
        RunPressTable(args, '.', out, progress);
        FAIL() << "bad theta accepted";
    } catch (const BatchError& error) {
        EXPECT_EQ(std::string(error.what()), "'abc' is not a valid floating point value.");
    }
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(RunCommand, PlotFileIsWrittenWholeOrRefused) {
    const ScratchDir dir;
    RunArgs args;
    args.theta = "0.2";
    args.pedigrees = 30;
    args.every = 30;
    // The upper-case ending checks that the extension's case does not matter to the choice of
    // format.
    args.plotPath = (dir.path() / "run.PNG").string();
    std::ostringstream out, err;
    ProgressBar progress(err, false);
#if defined(LINKAGE_HAVE_PLOTS)
    RunPressTable(args, '.', out, progress);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"run.PNG"});
    EXPECT_EQ(ReadFile(dir.path() / "run.PNG").substr(0, 8), "\x89PNG\r\n\x1a\n");
#else
    // Without chart support the run must be refused, not completed with the chart left out.
    EXPECT_THROW(RunPressTable(args, '.', out, progress), BatchError);
    EXPECT_TRUE(dir.Entries().empty());
#endif
}

}  // namespace
}  // namespace linkage::batch
