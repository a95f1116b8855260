// The charts themselves, as Qt Charts objects: linkage-batch renders them
// into its plot files, the desktop's classroom window shows them live. One
// drawing of each chart for both; only the texts (English for the batch,
// the window's language for the classroom) and the sizes of the fonts
// differ.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "lod_curve.h"
#include "plot_data.h"

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace linkage::plot {

/// Pixel sizes of the chart's texts and the colour of its ink.
struct ChartStyle {
    int title = 24;
    int axisTitle = 19;
    int label = 17;
    int legend = 18;
    /// Line widths are multiplied by this: the batch's 1280 x 720 files
    /// take 1, a window's smaller charts less.
    double lineScale = 1.0;
    QColor ink = QColor(0x22, 0x22, 0x22);
};

/// What the batch's files use: large texts for a projector.
inline ChartStyle FileStyle() { return {}; }

/// An empty chart with the program's look: white, no animation, the
/// legend on top, titled `title`. The caller owns it.
QChart* NewChart(const QString& title, const ChartStyle& style);

/// The texts of the pooled history's two charts.
struct RunChartTexts {
    QString pressAxis, rfAxis, band, theta, rf, chiAxis, critical, chi;
};

/// The batch's English texts for a run at `theta` as written.
RunChartTexts FileRunTexts(const QString& theta);

/// Fills the RF chart `top` and the chi-square chart `bottom` (both as
/// NewChart made them, any earlier series and axes removed first) with the
/// run's series: the 95% band, the pooled RF and the chi-square with the 5%
/// line. The 5% line is left out when its text is empty. Without `thetas`, a line at data.theta across the chart; with it
/// (one value per entry of data.press, NaN where unknown), each press's
/// theta. Series not yet thinned are thinned as ThinSeries does. Cannot
/// fail.
void FillRunCharts(QChart& top, QChart& bottom, const RunPlotData& data, const RunChartTexts& texts,
                   const ChartStyle& style, const std::vector<double>* thetas = nullptr);
/// Each of the two alone: the RF chart takes data.press, rf, rfLow and
/// rfHigh, the chi-square chart data.press and chiSquare, so that each may
/// draw presses of its own.
void FillRfChart(QChart& chart, const RunPlotData& data, const RunChartTexts& texts, const ChartStyle& style,
                 const std::vector<double>* thetas = nullptr);
void FillChiChart(QChart& chart, const RunPlotData& data, const RunChartTexts& texts, const ChartStyle& style);

/// The texts of the power chart.
struct PowerChartTexts {
    QString pedigreesAxis, shareAxis, eighty, ld, linkage;
};

/// The batch's English texts.
PowerChartTexts FilePowerTexts();

/// Fills `chart` (as FillRunCharts fills its charts) with the two power
/// curves and the 80% line. Cannot fail.
void FillPowerChart(QChart& chart, const PowerPlotData& data, const PowerChartTexts& texts, const ChartStyle& style);

/// The texts of the LOD score chart.
struct LodChartTexts {
    QString thetaAxis, lodAxis, curve, threshold, support, maximum;
};

/// Fills `chart` with the pooled LOD score over theta from 0 to 0.5 (left
/// out where it is minus infinity), the LOD 3 line, the 1-LOD support
/// interval drawn at the maximum less 1 and the maximum as a point, on a
/// LOD scale from `low` to `high`. Cannot fail.
void FillLodChart(QChart& chart, const results::LodCurve& curve, double low, double high, const LodChartTexts& texts,
                  const ChartStyle& style);

}  // namespace linkage::plot
