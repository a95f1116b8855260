/*
 * Keeps, for a growing run of presses, a bounded summary from which the presses worth drawing can
 * be picked at any time. Add files each press under the stretch its index falls in, one summary
 * per series, and halves the number of stretches when they run out. Indices turns the summaries
 * into a sorted list of press indices without changing them.
 */
#include "chart_thinning.h"

#include <algorithm>
#include <numeric>

namespace linkage::web {

ChartThinning::ChartThinning(std::size_t series) : series_(series) {}

void ChartThinning::Add(std::span<const double> values) {
    const std::size_t at = length_++;
    std::size_t stretch = at / width_;
    // The press opens a new stretch only when its slot lies just past the stored ones, so a press
    // within an existing stretch skips straight to the loop below.
    if (stretch * series_ == stretches_.size()) {
        if (stretch == kChartStretches) {
            // One stretch too many: neighbours merge and stretches double,
            // so that each press is merged O(1) times on average.
            const std::size_t count = stretch;
            for (std::size_t to = 0; 2 * to < count; ++to) {
                for (std::size_t s = 0; s < series_; ++s) {
                    // Merging in place works because the target is never beyond its sources. An
                    // odd last stretch has no neighbour and is carried over alone.
                    ThinnedStretch merged = stretches_[2 * to * series_ + s];
                    if (2 * to + 1 < count) merged.Absorb(stretches_[(2 * to + 1) * series_ + s]);
                    stretches_[to * series_ + s] = merged;
                }
            }
            stretches_.resize((count + 1) / 2 * series_);
            width_ *= 2;
            stretch = at / width_;
        }
        // Asked again, since the merge changed both sides. With a limit of 4, press 4 at width 1
        // leaves 2 stretches of width 2 and falls in stretch 2, which is new.
        if (stretch * series_ == stretches_.size()) stretches_.resize(stretches_.size() + series_);
    }
    for (std::size_t s = 0; s < series_; ++s) {
        stretches_[stretch * series_ + s].Add(at, {static_cast<double>(at), values[s]});
    }
}

void ChartThinning::Indices(std::vector<std::uint32_t>& kept) const {
    kept.clear();
    if (length_ <= 4 * kChartStretches) {
        kept.resize(length_);
        std::iota(kept.begin(), kept.end(), 0u);
        return;
    }
    std::vector<std::size_t> stretch;  // this stretch's candidates
    ThinnedStretch::Kept points[4];
    for (std::size_t b = 0; b * series_ < stretches_.size(); ++b) {
        const std::size_t begin = b * width_;
        const std::size_t end = std::min(length_, begin + width_);
        // The end is cut to the history's length, as the last stretch may be part full.
        stretch.assign({begin, end - 1});
        for (std::size_t s = 0; s < series_; ++s) {
            const std::size_t count = stretches_[b * series_ + s].Ordered(points);
            for (std::size_t k = 0; k < count; ++k) stretch.push_back(points[k].at);
        }
        std::sort(stretch.begin(), stretch.end());
        // One press can be first, lowest and highest at once, or be picked by several series, so
        // repeats are dropped after sorting.
        const auto unique = std::unique(stretch.begin(), stretch.end());
        for (auto i = stretch.begin(); i != unique; ++i) kept.push_back(static_cast<std::uint32_t>(*i));
    }
}

}  // namespace linkage::web
