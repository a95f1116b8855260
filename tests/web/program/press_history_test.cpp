/*
 * Feeds presses into a history, by hand and through a page replay, and checks what comes back and
 * how much memory it takes. Each hand-made press calls Reserve before Add, and a row is then read
 * by its zero-based index while its press number counts from one. The size tests derive the growth
 * from differences of byte counts and cap it at 40 bytes a press.
 */
#include "press_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "demo_page.h"

namespace {

using linkage::DemoCounters;
using linkage::PressStatistics;
using linkage::web::DemoPage;
using linkage::web::PressHistory;

// Floating-point fields are compared exactly, not within a tolerance, so a row must match to the
// last bit; a NaN would fail even against a NaN.
void ExpectSameRow(const PressStatistics& got, const PressStatistics& want) {
    EXPECT_EQ(got.press, want.press);
    EXPECT_EQ(got.recombinants, want.recombinants);
    EXPECT_EQ(got.nonrecombinants, want.nonrecombinants);
    EXPECT_EQ(got.rf, want.rf);
    EXPECT_EQ(got.rfStandardError, want.rfStandardError);
    EXPECT_EQ(got.lod, want.lod);
    EXPECT_EQ(got.countDM, want.countDM);
    EXPECT_EQ(got.countdm, want.countdm);
    EXPECT_EQ(got.chiSquare, want.chiSquare);
    EXPECT_EQ(got.pValue, want.pValue);
    EXPECT_EQ(got.r2, want.r2);
    EXPECT_EQ(got.dPrime, want.dPrime);
}

TEST(PressHistory, RowsComeBackAsThePressesLeftThem) {
    const struct {
        DemoCounters counters;
        std::optional<float> chiSquare;
        double theta;
        bool clearValues;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, std::nullopt, 0.2, false},
        {{12, 50, 20, 0, 0, 12}, 31.99f, 0.05f, true},
        {{62, 0, 32, 0, 0, 0}, std::nullopt, std::numeric_limits<double>::quiet_NaN(), false},
        {{4000000000, 3000000, 7, 9, 11, 13}, 0.125f, 1.0, true},
    };
    PressHistory history;
    for (const auto& c : cases) {
        history.Reserve();
        history.Add(c.counters, c.chiSquare, c.theta, c.clearValues);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        linkage::LdStatistics ld;
        ld.total = c.counters.countDM + c.counters.countDm + c.counters.countdM + c.counters.countdm;
        // A press without a chi-square goes in as 0 here, and the has_value() flag passed below
        // tells it from a real 0.
        ld.chiSquare = c.chiSquare.value_or(0.0f);
        ExpectSameRow(history.Row(i),
                      linkage::ComputePressStatistics(static_cast<std::int64_t>(i) + 1, c.counters, ld,
                                                      c.chiSquare.has_value()));
        const PressStatistics chart = history.ChartRow(i);
        const PressStatistics whole = history.Row(i);
        EXPECT_EQ(chart.press, whole.press);
        EXPECT_EQ(chart.rf, whole.rf);
        EXPECT_EQ(chart.rfStandardError, whole.rfStandardError);
        EXPECT_EQ(chart.chiSquare, whole.chiSquare);
        // NaN equals nothing, itself included, so its presence is compared first and the value
        // only when there is one.
        EXPECT_EQ(std::isnan(history.Theta(i)), std::isnan(c.theta));
        if (!std::isnan(c.theta)) {
            // Theta comes back at float precision: 0.2 returns as about 0.200000003, which differs
            // from the double 0.2.
            EXPECT_EQ(history.Theta(i), static_cast<double>(static_cast<float>(c.theta)));
        }
        EXPECT_EQ(history.ClearValues(i), c.clearValues);
    }
}

TEST(PressHistory, GrowsABlockAtATimeNeverDoubling) {
    PressHistory history;
    const std::size_t empty = history.Bytes();
    std::size_t previous = empty;
    std::size_t largestStep = 0;
    // Five full blocks and 17 presses more leave a sixth block begun, hence the division by 6
    // below.
    const std::size_t presses = 5 * PressHistory::kBlockPresses + 17;
    for (std::size_t n = 0; n < presses; ++n) {
        history.Reserve();
        history.Add({1, 2, 3, 4, 5, 6}, 1.0f, 0.2, false);
        largestStep = std::max(largestStep, history.Bytes() - previous);
        previous = history.Bytes();
    }
    // Each step is one block (and the list of blocks), whatever the history holds.
    const std::size_t block = (history.Bytes() - empty) / 6;
    // The 64 bytes leave room for the list of blocks; a store that doubled would take several
    // blocks in one step and fail.
    EXPECT_LE(largestStep, block + 64);
    EXPECT_LE(block, PressHistory::kBlockPresses * 40);
    EXPECT_LE(history.Bytes(), presses * 40 + block + 1024);
}

TEST(PressHistory, CountsBeyond32BitsAreNotKept) {
    // A count needs headroom of 64 below this limit: 4294967295 - 64 = 4294967231 fits, one more
    // does not.
    const std::int64_t most = std::numeric_limits<std::uint32_t>::max();
    const struct {
        DemoCounters counters;
        bool fits;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, true},
        {{most - 64, 0, 0, 0, 0, 0}, true},
        {{most - 63, 0, 0, 0, 0, 0}, false},
        {{0, 0, 0, 0, 0, most}, false},
        {{0, 0, 0, most - 64, 0, 0}, true},
    };
    for (const auto& [counters, fits] : cases) {
        EXPECT_EQ(PressHistory::Fits(counters), fits) << counters.recombinants << ' ' << counters.countdm;
    }
}

// The page's history after a long link: a few tens of bytes a press, where
// it held some two hundred; the press after three whole blocks takes one more.
TEST(PressHistory, APagesLongHistoryTakesTensOfBytesAPress) {
    const std::size_t presses = 3 * PressHistory::kBlockPresses;
    DemoPage page('.');
    // The subtraction is unsigned, so three blocks must hold at least 100000 presses or the count
    // would wrap.
    EXPECT_TRUE(page.Replay("v1&t=0.2,0.05&p=0n100000.1c" + std::to_string(presses - 100000))
                    .starts_with(R"({"problem":null)"));
    ASSERT_EQ(page.presses(), static_cast<std::int64_t>(presses));
    EXPECT_LE(page.historyBytes(), presses * 40u);
    const std::size_t before = page.historyBytes();
    page.Press("0.2", false);
    // Three full blocks make up nearly all of the size before, so a third of it stands for one
    // block.
    EXPECT_LE(page.historyBytes() - before, before / 3 + 64);
    EXPECT_EQ(page.PressReply().find("not kept"), std::string::npos);
}

}  // namespace
