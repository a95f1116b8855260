#include "streamed_thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace linkage {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The charts' thinning as it was done with the whole series at hand: each
// stretch scanned for its first, last, lowest and highest finite points.
std::vector<SeriesPoint> ThinWhole(const std::vector<double>& y) {
    const std::size_t n = y.size();
    std::vector<SeriesPoint> points;
    if (n <= 4 * kThinningBuckets) {
        for (std::size_t i = 0; i < n; ++i) {
            if (std::isfinite(y[i])) points.push_back({static_cast<double>(i), y[i]});
        }
        return points;
    }
    for (std::size_t b = 0; b < kThinningBuckets; ++b) {
        constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        std::size_t first = kNone, last = kNone, low = kNone, high = kNone;
        for (std::size_t i = n * b / kThinningBuckets; i < n * (b + 1) / kThinningBuckets; ++i) {
            if (!std::isfinite(y[i])) continue;
            if (first == kNone) first = low = high = i;
            last = i;
            if (y[i] < y[low]) low = i;
            if (y[i] > y[high]) high = i;
        }
        if (first == kNone) continue;
        std::size_t keep[4] = {first, low, high, last};
        std::sort(keep, keep + 4);
        for (std::size_t k = 0; k < 4; ++k) {
            if (k == 0 || keep[k] != keep[k - 1]) points.push_back({static_cast<double>(keep[k]), y[keep[k]]});
        }
    }
    return points;
}

// Lengths on both sides of the point where thinning starts and stretches of
// uneven length; values with ties (the first of equals is kept), spikes,
// gaps and a stretch with nothing finite.
TEST(StreamedThinning, KeepsWhatThinningTheWholeSeriesKeeps) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, 4 * kThinningBuckets, 4 * kThinningBuckets + 1,
                          std::size_t{12'345}, std::size_t{1'000'003}}) {
        std::vector<double> y(n);
        for (std::size_t i = 0; i < n; ++i) y[i] = std::round(8 * std::sin(static_cast<double>(i) / 97.0)) / 8;
        for (std::size_t i = 3; i < n; i += 101) y[i] = kNaN;
        if (n > 20'000) {
            y[123'456] = 50;
            y[654'321] = -std::numeric_limits<double>::infinity();
            for (std::size_t i = 2000; i < 4000; ++i) y[i] = kNaN;
        }
        StreamedThinning thinning(n);
        for (std::size_t i = 0; i < n; ++i) thinning.Add(static_cast<double>(i), y[i]);
        thinning.Add(static_cast<double>(n), 99);  // beyond the length: ignored
        const std::vector<SeriesPoint> points = thinning.Points();
        EXPECT_EQ(points, ThinWhole(y)) << "length " << n;
        EXPECT_LE(points.size(), std::max<std::size_t>(n, 4 * kThinningBuckets)) << "length " << n;
    }
}

}  // namespace
}  // namespace linkage
