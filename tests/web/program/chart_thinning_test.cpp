#include "chart_thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

using linkage::web::ChartThinning;
using linkage::web::kChartStretches;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A wandering series with runs of undefined points, like a chi-square.
std::vector<double> Wandering(std::size_t length, std::uint32_t seed, bool gaps) {
    std::vector<double> values(length);
    double y = 0;
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        y += static_cast<double>(seed >> 8) / (1 << 24) - 0.5;
        values[i] = gaps && (seed >> 28) == 0 ? kNaN : y;
    }
    return values;
}

// Thinning the first `length` values of each series from scratch with
// stretches of `width`: each stretch's ends and, of every series, its first,
// last, lowest and highest finite value (the first of equals).
std::vector<std::uint32_t> FromScratch(std::size_t length, std::size_t width,
                                       const std::vector<std::vector<double>>& series) {
    std::set<std::uint32_t> kept;
    for (std::size_t begin = 0; begin < length; begin += width) {
        const std::size_t end = std::min(length, begin + width);
        kept.insert({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - 1)});
        for (const std::vector<double>& y : series) {
            std::size_t first = end, last = end, low = end, high = end;
            for (std::size_t i = begin; i < end; ++i) {
                if (!std::isfinite(y[i])) continue;
                if (first == end) first = low = high = i;
                last = i;
                if (y[i] < y[low]) low = i;
                if (y[i] > y[high]) high = i;
            }
            if (first != end) {
                for (const std::size_t i : {first, low, high, last}) kept.insert(static_cast<std::uint32_t>(i));
            }
        }
    }
    return {kept.begin(), kept.end()};
}

void AddPresses(ChartThinning& thinning, const std::vector<std::vector<double>>& series, std::size_t until) {
    std::vector<double> press(series.size());
    for (std::size_t i = thinning.length(); i < until; ++i) {
        for (std::size_t s = 0; s < series.size(); ++s) press[s] = series[s][i];
        thinning.Add(press);
    }
}

TEST(ChartThinning, ShortHistoriesDrawEveryPress) {
    const std::vector<std::vector<double>> series = {Wandering(4 * kChartStretches, 1, true)};
    ChartThinning thinning(1);
    std::vector<std::uint32_t> kept = {7};
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, 4 * kChartStretches}) {
        AddPresses(thinning, series, length);
        thinning.Indices(kept);
        ASSERT_EQ(kept.size(), length);
        for (std::size_t i = 0; i < length; ++i) EXPECT_EQ(kept[i], i);
    }
}

// One history grown press by press keeps, at every length, what thinning the
// whole of it from scratch keeps, across the mergers of stretches: the ends
// of each stretch and every series' first, lowest, highest and last finite
// value in it, so that spikes survive. Its stretches are the shortest power
// of two that makes at most kChartStretches of them. Series here: one without
// gaps, one with scattered undefined values, one with undefined stretches
// longer than a stretch (as the chi-square while the LD test fails), one
// flat (ties go to the first).
TEST(ChartThinning, LongHistoriesKeepEveryStretchsExtremesAsThinningFromScratch) {
    constexpr std::size_t kLength = 100000;
    std::vector<std::vector<double>> series = {Wandering(kLength, 7, false), Wandering(kLength, 8, true),
                                               Wandering(kLength, 9, false), std::vector<double>(kLength, 0.25)};
    for (std::size_t i = 0; i < kLength; ++i) {
        if (i < 5000 || (i / 3000) % 4 == 1) series[2][i] = kNaN;
    }
    ChartThinning thinning(series.size());
    std::vector<std::uint32_t> kept;
    for (const std::size_t length : {4 * kChartStretches + 1, std::size_t{8000}, std::size_t{8001}, std::size_t{12345},
                                     std::size_t{64000}, std::size_t{64001}, kLength}) {
        AddPresses(thinning, series, length);
        const std::size_t width = thinning.stretchLength();
        EXPECT_LE((length + width - 1) / width, kChartStretches) << length << " presses";
        EXPECT_GT((length + width / 2 - 1) / (width / 2), kChartStretches) << length << " presses";
        thinning.Indices(kept);
        EXPECT_EQ(FromScratch(length, width, series), kept) << length << " presses";
        EXPECT_LE(kept.size(), (2 + 4 * series.size()) * kChartStretches);
    }
}

}  // namespace
