#include "chart_thinning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "series_thinning.h"

namespace {

using linkage::web::ChartIndices;
using linkage::web::kChartStretches;

// A wandering series with runs of undefined points, like a chi-square.
std::vector<double> Wandering(std::size_t length, std::uint32_t seed, bool gaps) {
    std::vector<double> values(length);
    double y = 0;
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        y += static_cast<double>(seed >> 8) / (1 << 24) - 0.5;
        values[i] = gaps && (seed >> 28) == 0 ? std::numeric_limits<double>::quiet_NaN() : y;
    }
    return values;
}

TEST(ChartThinning, ShortHistoriesDrawEveryPress) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, 4 * kChartStretches}) {
        const std::vector<double> y = Wandering(length, 1, true);
        const std::vector<const std::vector<double>*> series = {&y};
        const std::vector<std::uint32_t> kept = ChartIndices(length, series);
        ASSERT_EQ(kept.size(), length);
        for (std::size_t i = 0; i < length; ++i) EXPECT_EQ(kept[i], i);
    }
}

// Every point the batch plots keep of each series is drawn, and nothing else
// but the ends of each stretch, so the page's charts and the batch's show
// the same envelope from as few points.
TEST(ChartThinning, LongHistoriesKeepWhatTheBatchPlotsKeepOfEverySeries) {
    for (const std::size_t length : {4 * kChartStretches + 1, std::size_t{12345}, std::size_t{100000}}) {
        const std::vector<double> a = Wandering(length, 7, false), b = Wandering(length, 8, true);
        std::vector<double> x(length);
        for (std::size_t i = 0; i < length; ++i) x[i] = static_cast<double>(i);
        const std::vector<const std::vector<double>*> series = {&a, &b};
        const std::vector<std::uint32_t> kept = ChartIndices(length, series);

        std::set<std::uint32_t> expected;
        for (const std::vector<double>* y : series) {
            for (const linkage::SeriesPoint& point : linkage::ThinSeries(x, *y)) {
                expected.insert(static_cast<std::uint32_t>(point.x));
            }
        }
        for (std::size_t s = 0; s < kChartStretches; ++s) {
            expected.insert(static_cast<std::uint32_t>(length * s / kChartStretches));
            expected.insert(static_cast<std::uint32_t>(length * (s + 1) / kChartStretches - 1));
        }
        EXPECT_EQ(std::vector<std::uint32_t>(expected.begin(), expected.end()), kept) << length << " presses";
        EXPECT_LE(kept.size(), 10 * kChartStretches);
    }
}

}  // namespace
