// What the charts draw, free of Qt, so that a build without Qt Charts can
// still gather it (and say --plot is unavailable) without a copy of its own,
// and the page draws the same series as linkage-batch's plot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "statistics.h"
#include "streamed_thinning.h"

namespace linkage {

/// The pooled estimate press by press. All vectors have one entry per press,
/// or, when `thinned`, one per press that some series keeps after thinning
/// (see RunPlotThinning), NaN where a series keeps none.
struct RunPlotData {
    double theta = 0;
    std::vector<double> press, rf, rfLow, rfHigh;  // 95% band: rf -/+ 1.96 SE, clipped to [0, 1]
    std::vector<double> chiSquare;                 // NaN where undefined
    bool thinned = false;                          // each series holds only the points its chart draws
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

/// One press's values as AddRunRow appends them: the 95% band's ends and
/// the chi-square or NaN. Cannot fail.
double BandLow(const PressStatistics& row);
double BandHigh(const PressStatistics& row);
double ChiSquareOrGap(const PressStatistics& row);

/// A run's chart rows gathered press by press without keeping them all: the
/// four series thinned as the chart thins them (StreamedThinning), so that
/// memory stays the same for any number of presses and the chart draws the
/// same points as from every row.
class RunPlotThinning {
public:
    /// For a run of `presses` presses at `theta`.
    RunPlotThinning(double theta, std::size_t presses);

    /// The next press, as AddRunRow takes it. Cannot fail.
    void Add(const PressStatistics& row);

    /// The thinned rows: `thinned` set, one row per press that any series
    /// keeps, in press order. Cannot fail beyond running out of memory.
    RunPlotData Finish() const;

private:
    double theta_;
    StreamedThinning rf_, rfLow_, rfHigh_, chiSquare_;
};

}  // namespace results
}  // namespace linkage
