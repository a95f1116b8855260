// What the charts draw, free of Qt, so that a build without Qt Charts can
// still gather it (and say --plot is unavailable) without a copy of its own,
// and the page draws the same series as linkage-batch's plot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "statistics.h"

namespace linkage {

/// The pooled estimate press by press. All vectors have one entry per press.
struct RunPlotData {
    double theta = 0;
    std::vector<double> press, rf, rfLow, rfHigh;  // 95% band: rf -/+ 1.96 SE, clipped to [0, 1]
    std::vector<double> chiSquare;                 // NaN where undefined
};

/// The power curves; one entry per number of pedigrees.
struct PowerPlotData {
    double theta = 0;
    std::int64_t replicates = 0;
    std::vector<double> pedigrees, ldDetected, linkageDetected;
};

namespace results {

/// Room for `presses` rows at once, sparing a long run the copies of growth.
void ReserveRunRows(RunPlotData& data, std::size_t presses);

/// Appends one press: RF, its 95% band within [0, 1], and the chi-square
/// (NaN where undefined).
void AddRunRow(RunPlotData& data, const PressStatistics& row);

}  // namespace results
}  // namespace linkage
