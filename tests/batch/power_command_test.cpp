/*
 * Checks the power table against a slow reference built from single simulate presses and
 * hand-written detection rules, so that an error in the table code is not repeated in the expected
 * values. PowerFromPresses produces the reference curve, and RunPowerTable is then compared with
 * it through both the CSV file and the printed table. Further tests compare the output across
 * thread counts and check that a plot is either written or refused without leaving a file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "hand_computations.h"
#include "power_command.h"
#include "program_run.h"
#include "progress_bar.h"
#include "simulate_command.h"
#include "statistics.h"

namespace linkage::batch {
namespace {

using test_support::Lines;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::Split;

// What a press detects, written out by hand rather than taken from the
// statistics library.
using reference::HandLdDetected;
using reference::HandLinkageDetected;

// Element n - 1 belongs to n pedigrees. PowerFromPresses first counts detecting replicates here
// and turns the counts into shares only at the end.
struct Shares {
    std::vector<double> ld, linkage;
};

// The power curve from script-mode presses: replicate k is presses
// kN + 1 to (k + 1)N of one session, the first of them with "Clear values"
// ticked, so each replicate starts from zero counts where the last left the
// random source.
Shares PowerFromPresses(const std::string& theta, int pedigrees, int replicates) {
    Shares shares{std::vector<double>(static_cast<std::size_t>(pedigrees)),
                  std::vector<double>(static_cast<std::size_t>(pedigrees))};
    // The state lives outside the replicate loop on purpose: a fresh one for each replicate would
    // restart the random source and make the replicates repeat each other.
    DemoState state;
    ZeroCounters(state);
    for (int run = 0; run < replicates; ++run) {
        for (int n = 0; n < pedigrees; ++n) {
            // Only the first press of a replicate clears the counts, so after press n the state
            // covers n + 1 pedigrees. One replicate thus yields a point for every pedigree count.
            // With 3 pedigrees and 2 replicates, presses 1 and 4 clear.
            const CommandOutcome outcome = RunSimulateCommand(state, theta, n == 0);
            const auto& c = state.counters;
            // A press that ends in an error does not stop the run; the error is one of the inputs
            // to the hand-written LD rule.
            if (HandLdDetected(outcome.error.has_value(), state.ld.chiSquare))
                shares.ld[static_cast<std::size_t>(n)] += 1;
            if (HandLinkageDetected(c.recombinants, c.nonrecombinants)) {
                shares.linkage[static_cast<std::size_t>(n)] += 1;
            }
        }
    }
    for (double& s : shares.ld) s /= replicates;
    for (double& s : shares.linkage) s /= replicates;
    return shares;
}

TEST(PowerCommand, TinyCasesMatchScriptModeRuns) {
    struct Case {
        const char* theta;
        int pedigrees, replicates;
    };
    for (const Case& c : {Case{"0.3", 3, 2}, Case{"0.25", 4, 5}}) {
        const Shares expected = PowerFromPresses(c.theta, c.pedigrees, c.replicates);
        // The case must tell detection from non-detection somewhere.
        const auto mixed = [](const std::vector<double>& s) {
            // A share strictly between 0 and 1 will do, and so will a curve that holds both 0 and
            // 1. A curve stuck at one of them would also match a detector that gives the same
            // answer every time.
            return std::any_of(s.begin(), s.end(), [](double x) { return x > 0 && x < 1; }) ||
                   (*std::min_element(s.begin(), s.end()) == 0 && *std::max_element(s.begin(), s.end()) == 1);
        };
        EXPECT_TRUE(mixed(expected.ld) && mixed(expected.linkage)) << c.theta;

        const ScratchDir dir;
        PowerArgs args;
        args.theta = c.theta;
        args.pedigrees = c.pedigrees;
        args.replicates = c.replicates;
        args.csvPath = (dir.path() / "power.csv").string();
        std::ostringstream out, err;
        ProgressBar progress(err, false);
        RunPowerTable(args, '.', out, progress);

        const std::vector<std::string> csv = Lines(ReadFile(*args.csvPath));
        const std::vector<std::string> table = Lines(out.str());
        // One header line is followed by one row for each pedigree count, so index n is the row
        // for n pedigrees.
        ASSERT_EQ(csv.size(), c.pedigrees + 1u);
        ASSERT_EQ(table.size(), c.pedigrees + 1u);
        EXPECT_EQ(Split(csv[0], ','), PowerColumnNames());
        for (int n = 1; n <= c.pedigrees; ++n) {
            const std::vector<std::string> row = Split(csv[static_cast<std::size_t>(n)], ',');
            ASSERT_EQ(row.size(), 3u);
            EXPECT_EQ(row[0], std::to_string(n));
            // The comparison is exact, so the CSV text must read back as the same double. With 5
            // replicates, 2 detections must give precisely the double 2.0 / 5.
            EXPECT_EQ(std::stod(row[1]), expected.ld[static_cast<std::size_t>(n) - 1]) << c.theta << ", n = " << n;
            EXPECT_EQ(std::stod(row[2]), expected.linkage[static_cast<std::size_t>(n) - 1]) << c.theta << ", n = " << n;
            std::istringstream shown(table[static_cast<std::size_t>(n)]);
            std::int64_t pedigrees = 0;
            double ld = 0, linkage = 0;
            shown >> pedigrees >> ld >> linkage;
            EXPECT_EQ(pedigrees, n);
            // The printed table is rounded for reading, so half a unit in the fourth decimal is
            // allowed here.
            EXPECT_NEAR(ld, expected.ld[static_cast<std::size_t>(n) - 1], 0.00005);
            EXPECT_NEAR(linkage, expected.linkage[static_cast<std::size_t>(n) - 1], 0.00005);
        }
    }
}

// The table and CSV, byte for byte, whatever the number of threads.
TEST(PowerCommand, OutputIsTheSameOnAnyNumberOfThreads) {
    const auto outputs = [](std::int64_t threads) {
        const ScratchDir dir;
        PowerArgs args;
        args.theta = "0.15";
        args.pedigrees = 30;
        args.replicates = 41;
        args.threads = threads;
        args.csvPath = (dir.path() / "power.csv").string();
        std::ostringstream out, err;
        ProgressBar progress(err, false);
        RunPowerTable(args, '.', out, progress);
        // Joining both outputs lets a single string comparison cover them.
        return out.str() + ReadFile(*args.csvPath);
    };
    const std::string one = outputs(1);
    for (std::int64_t threads : {2, 3, 7, 0}) EXPECT_EQ(outputs(threads), one) << threads << " threads";
}

TEST(PowerCommand, PlotFileIsWrittenWholeOrRefused) {
    const ScratchDir dir;
    PowerArgs args;
    args.theta = "0.2";
    args.pedigrees = 20;
    args.replicates = 10;
    args.plotPath = (dir.path() / "power.svg").string();
    std::ostringstream out, err;
    ProgressBar progress(err, false);
#if defined(LINKAGE_HAVE_PLOTS)
    RunPowerTable(args, '.', out, progress);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"power.svg"});
    EXPECT_NE(ReadFile(dir.path() / "power.svg").find("<svg"), std::string::npos);
#else
    // Without plot support the request must fail with an exception and leave no file behind.
    EXPECT_THROW(RunPowerTable(args, '.', out, progress), std::exception);
    EXPECT_TRUE(dir.Entries().empty());
#endif
}

}  // namespace
}  // namespace linkage::batch
