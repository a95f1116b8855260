#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "hand_computations.h"
#include "power.h"
#include "simulate_command.h"
#include "statistics.h"

namespace linkage {
namespace {

// What a press detects, written out by hand rather than taken from the
// statistics library.
using reference::HandLdDetected;
using reference::HandLinkageDetected;

struct Recount {
    std::vector<double> ld, linkage;
    std::uint32_t finalState = 0;
};

// What a class would get by pressing "Simulate" N times in R fresh windows,
// each window's random source set to where the previous one stopped.
Recount PressByPress(const std::string& thetaText, int pedigrees, int replicates, std::uint32_t start) {
    Recount recount{std::vector<double>(static_cast<std::size_t>(pedigrees)),
                    std::vector<double>(static_cast<std::size_t>(pedigrees)), start};
    for (int run = 0; run < replicates; ++run) {
        DemoState state;
        ZeroCounters(state);
        state.random.state = recount.finalState;
        for (int n = 0; n < pedigrees; ++n) {
            const CommandOutcome outcome = RunSimulateCommand(state, thetaText, false);
            const auto i = static_cast<std::size_t>(n);
            if (HandLdDetected(outcome.error.has_value(), state.ld.chiSquare)) recount.ld[i] += 1.0 / replicates;
            if (HandLinkageDetected(state.counters.recombinants, state.counters.nonrecombinants)) {
                recount.linkage[i] += 1.0 / replicates;
            }
        }
        recount.finalState = state.random.state;
    }
    return recount;
}

// From start-up at theta 0.2 the window shows chi-squares of 2.67, 8.21 and
// 4.75 on the first three presses, and 10 recombinants of 62 (LOD 6.77) on
// the first.
TEST(RunPower, FirstPressesOfTheWindow) {
    RandomSource random;
    const PowerCurve curve = RunPower(0.2f, 3, 1, random, {});
    EXPECT_EQ(curve.ldDetected, (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(curve.linkageDetected, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(random.state, PressByPress("0.2", 3, 1, 0).finalState);
}

TEST(RunPower, MatchesPressingSimulateRunAfterRun) {
    struct Case {
        const char* text;
        float theta;
        int pedigrees, replicates;
        std::uint32_t start;
    };
    const Case cases[] = {
        {"0.2", 0.2f, 3, 2, 0}, {"0.45", 0.45f, 3, 5, 12345}, {"0.5", 0.5f, 4, 6, 0xdeadbeef},
        {"0", 0.0f, 2, 3, 7},   {"1", 1.0f, 2, 2, 99},
    };
    bool sawPartialShare = false;
    for (const Case& c : cases) {
        RandomSource random{c.start};
        const PowerCurve curve = RunPower(c.theta, c.pedigrees, c.replicates, random, {});
        const Recount expected = PressByPress(c.text, c.pedigrees, c.replicates, c.start);
        ASSERT_EQ(curve.ldDetected.size(), static_cast<std::size_t>(c.pedigrees));
        ASSERT_EQ(curve.linkageDetected.size(), static_cast<std::size_t>(c.pedigrees));
        for (std::size_t n = 0; n < curve.ldDetected.size(); ++n) {
            EXPECT_NEAR(curve.ldDetected[n], expected.ld[n], 1e-12) << c.text << " after " << n + 1;
            EXPECT_NEAR(curve.linkageDetected[n], expected.linkage[n], 1e-12) << c.text << " after " << n + 1;
            for (double share : {curve.ldDetected[n], curve.linkageDetected[n]}) {
                sawPartialShare = sawPartialShare || (share > 0 && share < 1);
            }
        }
        // The random source carries on: 248 draws per pedigree.
        EXPECT_EQ(random.state, expected.finalState) << c.text;
    }
    EXPECT_TRUE(sawPartialShare) << "the cases should include runs that disagree";
}

TEST(RunPower, ProgressIsMonotoneAndEndsAtTheTotal) {
    RandomSource random;
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    RunPower(0.2f, 50'000, 2, random, [&](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); });
    ASSERT_GE(calls.size(), 2u);  // at least one report before the end of 100,000 pedigrees
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, 100'000);
        if (i > 0) {
            EXPECT_GE(calls[i].first, calls[i - 1].first);
        }
    }
    EXPECT_EQ(calls.back().first, 100'000);
}

// Runs shared among threads still start where they would one after
// another: the curves and the final state do not depend on the thread count,
// including counts that do not divide the runs and more threads than runs.
TEST(RunPower, AnyNumberOfThreadsGivesTheOneThreadCurve) {
    struct Case {
        float theta;
        int pedigrees, replicates;
        std::uint32_t start;
    };
    const Case cases[] = {
        {0.2f, 7, 9, 0},
        {0.35f, 40, 23, 0xdeadbeef},
        {0.05f, 1, 30, 5},
        {0.3f, 70'000, 3, 77},  // runs longer than a progress stride
    };
    for (const Case& c : cases) {
        RandomSource one{c.start};
        const PowerCurve reference = RunPower(c.theta, c.pedigrees, c.replicates, one, {}, 1);
        for (int threads : {2, 3, 7}) {
            RandomSource random{c.start};
            const PowerCurve curve = RunPower(c.theta, c.pedigrees, c.replicates, random, {}, threads);
            EXPECT_EQ(curve.ldDetected, reference.ldDetected) << c.theta << " on " << threads << " threads";
            EXPECT_EQ(curve.linkageDetected, reference.linkageDetected) << c.theta << " on " << threads << " threads";
            EXPECT_EQ(random.state, one.state) << c.theta << " on " << threads << " threads";
        }
    }
    // And the one-thread curve is the presses' curve.
    RandomSource random{12345};
    const PowerCurve curve = RunPower(0.45f, 3, 5, random, {}, 3);
    const Recount expected = PressByPress("0.45", 3, 5, 12345);
    for (std::size_t n = 0; n < 3; ++n) EXPECT_NEAR(curve.ldDetected[n], expected.ld[n], 1e-12);
    EXPECT_EQ(random.state, expected.finalState);
}

TEST(RunPower, ProgressWithThreadsStaysOnTheCallingThreadAndMayStopTheRun) {
    const std::thread::id caller = std::this_thread::get_id();
    RandomSource random;
    std::vector<std::int64_t> done;
    RunPower(
        0.2f, 50'000, 8, random,
        [&](std::int64_t d, std::int64_t total) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(total, 400'000);
            done.push_back(d);
        },
        3);
    // How many reports come before the end depends on how the threads are
    // scheduled; their order and the last one do not.
    ASSERT_FALSE(done.empty());
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), 400'000);

    // A report that throws (a cancelled run) ends the run with its exception
    // once the helpers have stopped.
    int reports = 0;
    EXPECT_THROW(RunPower(
                     0.2f, 50'000, 8, random,
                     [&](std::int64_t, std::int64_t) {
                         ++reports;
                         throw std::runtime_error("cancelled");
                     },
                     3),
                 std::runtime_error);
    EXPECT_EQ(reports, 1);
}

// A run of several slices adds up counts and divides once: the counts are
// whole numbers, and their shares are RunPower's curve bit for bit, with the
// same random state after.
TEST(CountPower, CountsAreWholeAndTheirSharesAreTheCurve) {
    for (const int threads : {1, 3}) {
        RandomSource counted{99}, shared{99};
        const PowerCounts counts = CountPower(0.1f, 25, 17, counted, {}, threads);
        const PowerCurve curve = RunPower(0.1f, 25, 17, shared, {}, threads);
        for (const std::vector<double>* some : {&counts.ldDetected, &counts.linkageDetected}) {
            ASSERT_EQ(some->size(), 25u);
            for (const double count : *some) EXPECT_TRUE(count >= 0 && count <= 17 && count == std::floor(count));
        }
        EXPECT_GT(counts.linkageDetected.back(), 0.0);  // something to divide
        const PowerCurve shares = PowerShares(counts, 17);
        EXPECT_EQ(shares.ldDetected, curve.ldDetected) << threads << " threads";
        EXPECT_EQ(shares.linkageDetected, curve.linkageDetected) << threads << " threads";
        EXPECT_EQ(counted.state, shared.state);
    }
    EXPECT_EQ(PowerShares({{3, 1}, {2, 0}}, 0).ldDetected, (std::vector<double>{0, 0}));
}

TEST(RunPower, DegenerateSizes) {
    RandomSource random{42};
    const PowerCurve none = RunPower(0.2f, 0, 10, random, {});
    EXPECT_TRUE(none.ldDetected.empty());
    EXPECT_TRUE(none.linkageDetected.empty());
    const PowerCurve noRuns = RunPower(0.2f, 3, 0, random, {});
    EXPECT_EQ(noRuns.ldDetected, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(noRuns.linkageDetected, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(random.state, 42u);  // no draws taken
}

}  // namespace
}  // namespace linkage
