#include "series_thinning.h"

#include <algorithm>

namespace linkage {

// The same thinning whether the series is whole or still being produced.
std::vector<SeriesPoint> ThinSeries(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = std::min(x.size(), y.size());
    StreamedThinning thinning(n);
    for (std::size_t i = 0; i < n; ++i) thinning.Add(x[i], y[i]);
    return thinning.Points();
}

}  // namespace linkage
