// What the charts draw, free of Qt, so that a build without Qt Charts can
// still gather it (and say --plot is unavailable) without a copy of its own.
#pragma once

#include <cstdint>
#include <vector>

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

}  // namespace linkage
