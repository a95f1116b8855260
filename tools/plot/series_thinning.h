// Long series cut down to what a chart can draw, keeping their shape. Free of
// Qt, so that it is tested on its own.
#pragma once

#include <cstddef>
#include <vector>

namespace linkage {

struct SeriesPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const SeriesPoint&, const SeriesPoint&) = default;
};

/// Stretches a long series is cut into; each keeps up to four points.
inline constexpr std::size_t kThinningBuckets = 1000;

/// The points (x[i], y[i]) for i below the shorter length, with those whose
/// y is not finite left out. A series of more than 4 * kThinningBuckets
/// points is cut into kThinningBuckets stretches of which only the first,
/// last, lowest and highest finite points are kept, in their order, so that
/// spikes and the envelope survive. Cannot fail.
std::vector<SeriesPoint> ThinSeries(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace linkage
