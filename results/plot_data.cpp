/*
 * Turns each press's statistics into chart series by two routes that end in the same structure:
 * AddRunRow appends every row, while RunPlotThinning feeds four independent thinners and Finish
 * lines up what they kept. Both take the band and the chi-square from the same helpers, so the two
 * routes start from equal values.
 */
#include "plot_data.h"

#include <algorithm>
#include <limits>

namespace linkage::results {

void ReserveRunRows(RunPlotData& data, std::size_t presses) {
    for (std::vector<double>* series : {&data.press, &data.rf, &data.rfLow, &data.rfHigh, &data.chiSquare}) {
        series->reserve(presses);
    }
}

namespace {

constexpr double kZ95 = 1.96;

}  // namespace

// With rf 0.02 and a standard error of 0.02 the lower end would be -0.0192, and is drawn at 0.
double BandLow(const PressStatistics& row) { return std::max(0.0, row.rf - kZ95 * row.rfStandardError); }
double BandHigh(const PressStatistics& row) { return std::min(1.0, row.rf + kZ95 * row.rfStandardError); }
double ChiSquareOrGap(const PressStatistics& row) {
    return row.chiSquare.value_or(std::numeric_limits<double>::quiet_NaN());
}

void AddRunRow(RunPlotData& data, const PressStatistics& row) {
    data.press.push_back(static_cast<double>(row.press));
    data.rf.push_back(row.rf);
    data.rfLow.push_back(BandLow(row));
    data.rfHigh.push_back(BandHigh(row));
    data.chiSquare.push_back(ChiSquareOrGap(row));
}

RunPlotThinning::RunPlotThinning(double theta, std::size_t presses)
    : theta_(theta), rf_(presses), rfLow_(presses), rfHigh_(presses), chiSquare_(presses) {}

void RunPlotThinning::Add(const PressStatistics& row) {
    const auto press = static_cast<double>(row.press);
    rf_.Add(press, row.rf);
    rfLow_.Add(press, BandLow(row));
    rfHigh_.Add(press, BandHigh(row));
    chiSquare_.Add(press, ChiSquareOrGap(row));
}

RunPlotData RunPlotThinning::Finish() const {
    RunPlotData data;
    data.theta = theta_;
    data.thinned = true;
    const std::vector<SeriesPoint> kept[] = {rf_.Points(), rfLow_.Points(), rfHigh_.Points(), chiSquare_.Points()};
    std::vector<double>* series[] = {&data.rf, &data.rfLow, &data.rfHigh, &data.chiSquare};
    // A merge by press: each series' points come in press order.
    std::size_t next[4] = {};
    constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
    for (;;) {
        double press = std::numeric_limits<double>::infinity();
        for (std::size_t s = 0; s < 4; ++s) {
            if (next[s] < kept[s].size()) press = std::min(press, kept[s][next[s]].x);
        }
        // Infinity is left only when no series has a point remaining.
        if (press == std::numeric_limits<double>::infinity()) break;
        data.press.push_back(press);
        for (std::size_t s = 0; s < 4; ++s) {
            // `press` was copied from one of these heads, so at least one matches exactly and each
            // round advances. If rf kept presses 1 and 3 and rfLow kept 1 and 2, the rows are 1,
            // 2, 3, with rf NaN at 2 and rfLow NaN at 3.
            const bool here = next[s] < kept[s].size() && kept[s][next[s]].x == press;
            series[s]->push_back(here ? kept[s][next[s]++].y : kGap);
        }
    }
    return data;
}

}  // namespace linkage::results
