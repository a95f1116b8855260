/*
 * Checks ThinSeries, which reduces a long series to a few points per stretch for drawing and
 * leaves a short one whole apart from its non-finite values. The short cases compare exact points,
 * while the million-point case checks limits on the size, the order, and that each kept point is
 * an original one.
 */
#include "series_thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace linkage {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each x equals its index, so a kept point can be traced back to its place in y. Doubles hold
// these whole numbers exactly.
std::vector<double> Count(std::size_t n) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i);
    return x;
}

TEST(SeriesThinning, ShortSeriesKeepEveryFinitePoint) {
    const std::vector<double> x = {1, 2, 3, 4, 5};
    const std::vector<double> y = {0.5, kNaN, 0.25, std::numeric_limits<double>::infinity(), 0.125};
    EXPECT_EQ(ThinSeries(x, y), (std::vector<SeriesPoint>{{1, 0.5}, {3, 0.25}, {5, 0.125}}));
    // The shorter of the two vectors sets the length.
    EXPECT_EQ(ThinSeries({1, 2, 3}, {7}), (std::vector<SeriesPoint>{{1, 7}}));
    EXPECT_TRUE(ThinSeries({}, {}).empty());
    // Exactly four points a stretch is still short.
    const std::vector<double> edge = Count(4 * kThinningBuckets);
    // Four is the most a stretch can keep: its first, last, lowest and highest point. At this
    // length thinning could save nothing.
    EXPECT_EQ(ThinSeries(edge, edge).size(), 4 * kThinningBuckets);
}

TEST(SeriesThinning, LongSeriesKeepEachStretchsEndsAndExtremesInOrder) {
    const std::size_t n = 1'000'000;
    const std::vector<double> x = Count(n);
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i) y[i] = std::sin(static_cast<double>(i) / 997.0);
    y[123'456] = 50;                                        // a spike inside a stretch
    y[654'321] = -50;                                       // and a dip
    for (std::size_t i = 2000; i < 3000; ++i) y[i] = kNaN;  // a stretch with nothing to draw

    const std::vector<SeriesPoint> thin = ThinSeries(x, y);
    EXPECT_LE(thin.size(), 4 * kThinningBuckets);
    // Counts at least two points a stretch, with one stretch allowed to be empty because of the
    // NaN gap.
    EXPECT_GE(thin.size(), 2 * (kThinningBuckets - 1));
    EXPECT_TRUE(std::is_sorted(thin.begin(), thin.end(), [](auto& a, auto& b) { return a.x < b.x; }));
    for (const SeriesPoint& p : thin) {
        ASSERT_TRUE(std::isfinite(p.y)) << "at x = " << p.x;
        EXPECT_EQ(p.y, y[static_cast<std::size_t>(p.x)]) << "at x = " << p.x;
    }
    // Exact comparison works because x is copied, not computed.
    const auto has = [&thin](double x0) {
        return std::any_of(thin.begin(), thin.end(), [x0](const SeriesPoint& p) { return p.x == x0; });
    };
    EXPECT_TRUE(has(0));
    EXPECT_TRUE(has(static_cast<double>(n - 1)));
    EXPECT_TRUE(has(123'456));
    EXPECT_TRUE(has(654'321));
    EXPECT_TRUE(std::none_of(thin.begin(), thin.end(), [](const SeriesPoint& p) { return p.x >= 2000 && p.x < 3000; }));
}

}  // namespace
}  // namespace linkage
