/*
 * Cuts a series down while its points arrive, keeping at most four of them per stretch once it is
 * long. StreamedThinning::Add gives each point its place and hands it to the stretch that place
 * falls in; Points later joins what the stretches kept. Points must come in series order, since
 * the current stretch only moves forward.
 */
#include "streamed_thinning.h"

#include <algorithm>
#include <cmath>

namespace linkage {

void ThinnedStretch::Add(std::size_t at, SeriesPoint point) {
    if (!std::isfinite(point.y)) return;
    const Kept kept{at, point};
    if (!any) {
        *this = {true, kept, kept, kept, kept};
        return;
    }
    last = kept;
    if (point.y < low.point.y) low = kept;
    if (point.y > high.point.y) high = kept;
}

void ThinnedStretch::Absorb(const ThinnedStretch& next) {
    if (!next.any) return;
    if (!any) {
        *this = next;
        return;
    }
    // Strict comparisons: on a tie the earlier stretch's point came first.
    last = next.last;
    if (next.low.point.y < low.point.y) low = next.low;
    if (next.high.point.y > high.point.y) high = next.high;
}

std::size_t ThinnedStretch::Ordered(Kept (&kept)[4]) const {
    if (!any) return 0;
    Kept all[4] = {first, low, high, last};
    // Sorting by place puts repeats side by side, so comparing neighbours is enough: a stretch of
    // one point holds it four times and returns it once.
    std::sort(all, all + 4, [](const Kept& a, const Kept& b) { return a.at < b.at; });
    std::size_t count = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if (k > 0 && all[k].at == all[k - 1].at) continue;
        kept[count++] = all[k];
    }
    return count;
}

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
    // Points that are not finite never get here, so several stretches may be passed at once. With
    // length 4001 the ends are 4, 8 and so on up to 4001, which keeps stretch_ at 999 or less.
    while (at >= stretchEnd_) {
        ++stretch_;
        stretchEnd_ = length_ * (stretch_ + 1) / kThinningBuckets;
    }
    stretches_[stretch_].Add(at, point);
}

std::vector<SeriesPoint> StreamedThinning::Points() const {
    if (stretches_.empty()) return all_;
    std::vector<SeriesPoint> points;
    points.reserve(4 * kThinningBuckets);
    ThinnedStretch::Kept kept[4];
    for (const ThinnedStretch& s : stretches_) {
        const std::size_t count = s.Ordered(kept);
        for (std::size_t k = 0; k < count; ++k) points.push_back(kept[k].point);
    }
    return points;
}

}  // namespace linkage
