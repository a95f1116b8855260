// Which presses the page's history charts draw: a long history is thinned
// as it grows, by the rule linkage-batch's plots follow, so that a press
// costs the same after a hundred thousand presses as after a hundred, while
// the history itself stays whole for the CSV.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "streamed_thinning.h"

namespace linkage::web {

/// Stretches a long history is cut into at most, as the batch plots cut theirs.
inline constexpr std::size_t kChartStretches = kThinningBuckets;

/// The presses one chart draws of a history that grows a press at a time,
/// over the press axis, for a fixed number of series. Up to 4 *
/// kChartStretches presses, every press. Beyond, the presses are cut into
/// stretches of stretchLength() presses each (the last one short), and of
/// each stretch are kept its first and last press and, of every series, the
/// first, last, lowest and highest press whose value is finite (the first of
/// equals). The batch knows its length in advance and cuts it evenly; a
/// history does not, so its stretches are a power of two long, the shortest
/// that makes at most kChartStretches of them, and two neighbours become one
/// each time the history outgrows them: a press costs the same however long
/// the history is, and what is kept is what thinning the whole history by
/// these stretches would keep.
class ChartThinning {
public:
    /// A thinning of `series` series, with no press yet.
    explicit ChartThinning(std::size_t series);

    /// The next press: `values` holds its value of each series, as many as
    /// the series. Cannot fail beyond running out of memory.
    void Add(std::span<const double> values);

    /// The presses added so far.
    std::size_t length() const { return length_; }

    /// Presses per stretch while the history is longer than 4 *
    /// kChartStretches.
    std::size_t stretchLength() const { return width_; }

    /// The indices of the presses drawn, in order, replacing what `kept`
    /// held. Cannot fail beyond running out of memory.
    void Indices(std::vector<std::uint32_t>& kept) const;

private:
    std::size_t series_;
    std::size_t length_ = 0;
    std::size_t width_ = 1;
    std::vector<ThinnedStretch> stretches_;  // series_ per stretch, in press order
};

}  // namespace linkage::web
