#include "series_thinning.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace linkage {

std::vector<SeriesPoint> ThinSeries(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = std::min(x.size(), y.size());
    std::vector<SeriesPoint> points;
    if (n <= 4 * kThinningBuckets) {
        points.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (std::isfinite(y[i])) points.push_back({x[i], y[i]});
        }
        return points;
    }
    points.reserve(4 * kThinningBuckets);
    for (std::size_t b = 0; b < kThinningBuckets; ++b) {
        const std::size_t begin = n * b / kThinningBuckets;
        const std::size_t end = n * (b + 1) / kThinningBuckets;
        constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        std::size_t first = kNone, last = kNone, low = kNone, high = kNone;
        for (std::size_t i = begin; i < end; ++i) {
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
            if (k > 0 && keep[k] == keep[k - 1]) continue;
            points.push_back({x[keep[k]], y[keep[k]]});
        }
    }
    return points;
}

}  // namespace linkage
