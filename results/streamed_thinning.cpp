#include "streamed_thinning.h"

#include <algorithm>
#include <cmath>

namespace linkage {

StreamedThinning::StreamedThinning(std::size_t length) : length_(length) {
    if (length_ > 4 * kThinningBuckets) {
        stretches_.resize(kThinningBuckets);
        stretchEnd_ = length_ / kThinningBuckets;
    }
}

void StreamedThinning::Add(double x, double y) {
    if (next_ >= length_) return;
    const std::size_t at = next_++;
    if (!std::isfinite(y)) return;
    const SeriesPoint point{x, y};
    if (stretches_.empty()) {
        all_.push_back(point);
        return;
    }
    while (at >= stretchEnd_) {
        ++stretch_;
        stretchEnd_ = length_ * (stretch_ + 1) / kThinningBuckets;
    }
    Stretch& s = stretches_[stretch_];
    const Kept kept{at, point};
    if (!s.any) {
        s = {true, kept, kept, kept, kept};
        return;
    }
    s.last = kept;
    if (y < s.low.point.y) s.low = kept;
    if (y > s.high.point.y) s.high = kept;
}

std::vector<SeriesPoint> StreamedThinning::Points() const {
    if (stretches_.empty()) return all_;
    std::vector<SeriesPoint> points;
    points.reserve(4 * kThinningBuckets);
    for (const Stretch& s : stretches_) {
        if (!s.any) continue;
        Kept keep[4] = {s.first, s.low, s.high, s.last};
        std::sort(keep, keep + 4, [](const Kept& a, const Kept& b) { return a.at < b.at; });
        for (std::size_t k = 0; k < 4; ++k) {
            if (k > 0 && keep[k].at == keep[k - 1].at) continue;
            points.push_back(keep[k].point);
        }
    }
    return points;
}

}  // namespace linkage
