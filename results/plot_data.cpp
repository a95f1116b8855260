#include "plot_data.h"

#include <algorithm>
#include <limits>

namespace linkage::results {

void ReserveRunRows(RunPlotData& data, std::size_t presses) {
    for (std::vector<double>* series : {&data.press, &data.rf, &data.rfLow, &data.rfHigh, &data.chiSquare}) {
        series->reserve(presses);
    }
}

void AddRunRow(RunPlotData& data, const PressStatistics& row) {
    constexpr double kZ95 = 1.96;
    data.press.push_back(static_cast<double>(row.press));
    data.rf.push_back(row.rf);
    data.rfLow.push_back(std::max(0.0, row.rf - kZ95 * row.rfStandardError));
    data.rfHigh.push_back(std::min(1.0, row.rf + kZ95 * row.rfStandardError));
    data.chiSquare.push_back(row.chiSquare.value_or(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace linkage::results
