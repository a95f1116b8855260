/*
 * Checks the vectors behind a run's plots, where each PressStatistics row becomes one entry at the
 * same index in parallel series. The first test feeds a few rows to AddRunRow and compares the
 * result with bands worked out by hand. The second sends the same generated rows to a full
 * RunPlotData and to a RunPlotThinning, then thins each full series on its own with
 * StreamedThinning as the reference.
 */
#include "plot_data.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // For 0.01 with SE 0.02 the half-width is 0.0392, so the lower end, -0.0292, becomes 0 and the
    // upper is 0.0492. Its chi-square of 0.0 is defined and must stay a zero, unlike the nullopt
    // below it.
    const Case cases[] = {
        {0.5, 0.1, 2.5, 0.304, 0.696},
        {0.01, 0.02, 0.0, 0.0, 0.0492},
        {0.99, 0.02, std::nullopt, 0.9508, 1.0},
    };
    RunPlotData data;
    // Room for two rows while three follow: the reservation must not act as a limit.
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
            // NaN equals nothing, itself included, so an equality check could not pass here.
            EXPECT_TRUE(std::isnan(data.chiSquare[i])) << "row " << i;
        }
    }
}

// Thinned while the run goes on, each series keeps exactly the points that
// thinning all its rows keeps, on rows that carry every kept press once.
TEST(PlotData, ThinningWhileRunningKeepsWhatTheWholeRunsSeriesKeep) {
    for (std::int64_t presses : {std::int64_t{1}, std::int64_t{3'000}, std::int64_t{25'013}}) {
        RunPlotData whole;
        RunPlotThinning thinning(0.25, static_cast<std::size_t>(presses));
        for (std::int64_t p = 1; p <= presses; ++p) {
            const double x = static_cast<double>(p);
            PressStatistics row;
            row.press = p;
            row.rf = 0.25 + 0.2 * std::sin(x / 37.0) / std::sqrt(x);
            row.rfStandardError = 0.3 / std::sqrt(x) * (1 + 0.5 * std::cos(x / 11.0));
            // Every seventh press, from press 3 on, has no chi-square. Press 17'777 leaves
            // remainder 4, so its spike of 40 is defined, and only the longest run reaches it.
            if (p % 7 != 3) row.chiSquare = 4 + 3 * std::sin(x / 5.0) + (p == 17'777 ? 40 : 0);
            AddRunRow(whole, row);
            thinning.Add(row);
        }
        const RunPlotData thin = thinning.Finish();
        EXPECT_TRUE(thin.thinned);
        EXPECT_EQ(thin.theta, 0.25);
        EXPECT_TRUE(std::is_sorted(thin.press.begin(), thin.press.end()));
        // On sorted presses equal values are neighbours, so finding no equal pair rules out
        // duplicates.
        EXPECT_EQ(std::adjacent_find(thin.press.begin(), thin.press.end()), thin.press.end());
        EXPECT_EQ(thin.press.front(), 1);
        EXPECT_EQ(thin.press.back(), static_cast<double>(presses));
        // The bound does not grow with the number of presses.
        EXPECT_LE(thin.press.size(), 16 * kThinningBuckets);
        // The rows are shared by all series, so one may hold a gap at a press that another kept.
        // Dropping non-finite values leaves the points this series kept itself.
        const auto finite = [&thin](const std::vector<double>& y) {
            std::vector<SeriesPoint> points;
            for (std::size_t i = 0; i < y.size(); ++i) {
                if (std::isfinite(y[i])) points.push_back({thin.press[i], y[i]});
            }
            return points;
        };
        // Gaps are passed in as well. A NaN point kept here would make the comparison below fail.
        const auto wholeThinned = [&whole](const std::vector<double>& y) {
            StreamedThinning t(whole.press.size());
            for (std::size_t i = 0; i < y.size(); ++i) t.Add(whole.press[i], y[i]);
            return t.Points();
        };
        EXPECT_EQ(finite(thin.rf), wholeThinned(whole.rf)) << presses;
        EXPECT_EQ(finite(thin.rfLow), wholeThinned(whole.rfLow)) << presses;
        EXPECT_EQ(finite(thin.rfHigh), wholeThinned(whole.rfHigh)) << presses;
        EXPECT_EQ(finite(thin.chiSquare), wholeThinned(whole.chiSquare)) << presses;
    }
}

}  // namespace
}  // namespace linkage::results
