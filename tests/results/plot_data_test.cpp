#include "plot_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>

namespace linkage::results {
namespace {

// The 95% band is rf -/+ 1.96 SE kept within [0, 1]; an undefined
// chi-square is a gap (NaN) in its series, not a zero.
TEST(PlotData, RowsCarryTheBandClippedToProbabilitiesAndGapsForUndefined) {
    struct Case {
        double rf, se;
        std::optional<double> chi;
        double low, high;
    };
    const Case cases[] = {
        {0.5, 0.1, 2.5, 0.304, 0.696},
        {0.01, 0.02, 0.0, 0.0, 0.0492},
        {0.99, 0.02, std::nullopt, 0.9508, 1.0},
    };
    RunPlotData data;
    ReserveRunRows(data, 2);
    std::int64_t press = 0;
    for (const Case& c : cases) {
        PressStatistics row;
        row.press = ++press;
        row.rf = c.rf;
        row.rfStandardError = c.se;
        row.chiSquare = c.chi;
        AddRunRow(data, row);
    }
    ASSERT_EQ(data.press.size(), std::size(cases));
    for (std::vector<double>* series : {&data.rf, &data.rfLow, &data.rfHigh, &data.chiSquare}) {
        ASSERT_EQ(series->size(), std::size(cases));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(data.press[i], static_cast<double>(i + 1));
        EXPECT_EQ(data.rf[i], c.rf);
        EXPECT_DOUBLE_EQ(data.rfLow[i], c.low) << "row " << i;
        EXPECT_DOUBLE_EQ(data.rfHigh[i], c.high) << "row " << i;
        if (c.chi) {
            EXPECT_EQ(data.chiSquare[i], *c.chi);
        } else {
            EXPECT_TRUE(std::isnan(data.chiSquare[i])) << "row " << i;
        }
    }
}

}  // namespace
}  // namespace linkage::results
