/*
 * Thins long series for drawing by scanning each stretch of indices once per series and merging
 * the picks into one ascending list.
 */
#include "chart_thinning.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace linkage::web {

std::vector<std::uint32_t> ChartIndices(std::size_t length, std::span<const std::vector<double>* const> series) {
    std::vector<std::uint32_t> kept;
    if (length <= 4 * kChartStretches) {
        kept.resize(length);
        std::iota(kept.begin(), kept.end(), 0u);
        return kept;
    }
    kept.reserve(4 * kChartStretches);
    std::vector<std::size_t> stretch;  // this stretch's candidates
    for (std::size_t b = 0; b < kChartStretches; ++b) {
        // More than 4000 indices remain here, so no stretch is empty and end - 1 is valid. With
        // length 4001 the first stretch is 0 to 3 and the last 3996 to 4000.
        const std::size_t begin = length * b / kChartStretches;
        const std::size_t end = length * (b + 1) / kChartStretches;
        stretch.assign({begin, end - 1});
        for (const std::vector<double>* values : series) {
            const double* y = values->data();
            std::size_t first = end, last = end, low = end, high = end;
            for (std::size_t i = begin; i < end; ++i) {
                if (!std::isfinite(y[i])) continue;
                if (first == end) first = low = high = i;
                last = i;
                if (y[i] < y[low]) low = i;
                if (y[i] > y[high]) high = i;
            }
            if (first != end) stretch.insert(stretch.end(), {first, low, high, last});
        }
        // One point may be picked several times, as first and lowest or by two series; sorting
        // puts such repeats side by side for std::unique.
        std::sort(stretch.begin(), stretch.end());
        const auto unique = std::unique(stretch.begin(), stretch.end());
        for (auto i = stretch.begin(); i != unique; ++i) kept.push_back(static_cast<std::uint32_t>(*i));
    }
    return kept;
}

}  // namespace linkage::web
