// Long series cut down to what a chart can draw, keeping their shape. Free of
// Qt, so that it is tested on its own.
#pragma once

#include <vector>

#include "streamed_thinning.h"

namespace linkage {

/// The points (x[i], y[i]) for i below the shorter length, thinned as
/// StreamedThinning thins them: with y not finite left out, and a series of
/// more than 4 * kThinningBuckets points cut into kThinningBuckets
/// stretches of which only the first, last, lowest and highest finite
/// points are kept, in their order. Cannot fail.
std::vector<SeriesPoint> ThinSeries(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace linkage
