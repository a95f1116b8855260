// Which presses the page's history charts draw: a long history is thinned
// by the rule linkage-batch's plots follow, so that a press costs the same
// after a hundred thousand presses as after a hundred, while the history
// itself stays whole for the CSV.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace linkage::web {

/// Stretches a long series is cut into, as the batch plots cut theirs.
inline constexpr std::size_t kChartStretches = 1000;

/// The indices below `length`, in order, of the points one chart draws of
/// the series in `series` (each at least `length` long) over the press
/// axis. Up to 4 * kChartStretches points, every index. Beyond, the indices
/// are cut into kChartStretches stretches (length * b / kChartStretches up
/// to before length * (b + 1) / kChartStretches), and of each stretch are
/// kept its first and last index and, of every series, the first, last,
/// lowest and highest point whose value is finite (the first of equals): the
/// points each series keeps by the rule, and the ends of the axis. Cannot
/// fail beyond running out of memory.
std::vector<std::uint32_t> ChartIndices(std::size_t length, std::span<const std::vector<double>* const> series);

}  // namespace linkage::web
