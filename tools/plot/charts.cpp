/*
 * Turns computed series into styled Qt charts. NewChart makes an empty chart, and the Fill
 * functions put the data in: each works out its ranges, builds two axes, installs them with
 * ResetAxes and then attaches its series from back to front. The axes must be in the chart before
 * a series is attached to them. A fill first clears the previous one, so the same chart can be
 * filled again. Labels and sizes come from the caller, with the File functions supplying fixed
 * sets of labels.
 */
#include "charts.h"

#include <QAreaSeries>
#include <QChart>
#include <QFont>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

#include "series_thinning.h"
#include "statistics.h"

namespace linkage::plot {

namespace {

// The macro must expand to a string literal, since QStringLiteral accepts nothing else.
const QString kFamily = QStringLiteral(LINKAGE_FONT_FAMILY);

const QColor kGrid(0xd0, 0xd0, 0xd0);
const QColor kBlue(0x1f, 0x5f, 0xa8);
// kBlue with an alpha of 0x48, 72 of 255 or about 28%, so that the grid stays visible through the
// band.
const QColor kBandFill(0x1f, 0x5f, 0xa8, 0x48);
const QColor kOrange(0xe0, 0x6c, 0x00);
const QColor kRed(0xc6, 0x28, 0x28);
const QColor kGreen(0x2e, 0x7d, 0x32);
const QColor kGrey(0x75, 0x75, 0x75);

QFont Font(int pixels, bool bold = false) {
    QFont font(kFamily);
    // Sizes in pixels, unlike points, do not change with the resolution of the device drawn on.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

/// The series as the chart draws it (see ThinSeries); series thinned
/// already keep every finite point, as thinning them again would.
QList<QPointF> Thin(const std::vector<double>& x, const std::vector<double>& y, bool thinned = false) {
    QList<QPointF> points;
    if (thinned) {
        for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
            // An undefined value is left out, so the line runs straight from the point before it
            // to the one after.
            if (std::isfinite(y[i])) points.append(QPointF(x[i], y[i]));
        }
        return points;
    }
    for (const SeriesPoint& point : ThinSeries(x, y)) points.append(QPointF(point.x, point.y));
    return points;
}

QLineSeries* Line(const QString& name, const QList<QPointF>& points, const QColor& colour, qreal width,
                  Qt::PenStyle style = Qt::SolidLine) {
    // The series has no owner until Attach hands it to a chart.
    auto* series = new QLineSeries;
    series->setName(name);
    // Sets all points in one step, with one change signal instead of one per point.
    series->replace(points);
    QPen pen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
    series->setPen(pen);
    return series;
}

// A handful of points is easier to read with markers; a single point needs them.
QLineSeries* DataLine(const QString& name, const QList<QPointF>& points, const QColor& colour, qreal width) {
    QLineSeries* series = Line(name, points, colour, width);
    if (points.size() <= 40) {
        series->setPointsVisible(true);
        series->setMarkerSize(width * 2.5);
    }
    return series;
}

// A reference line across the whole width of the x axis.
QLineSeries* Horizontal(const QString& name, double y, const QValueAxis* x, const QColor& colour, qreal width) {
    // Takes the range from the axis, not from the data, because Axis may have widened it. The two
    // end points are fixed here, so the axis must have its final range before this is called.
    return Line(name, {QPointF(x->min(), y), QPointF(x->max(), y)}, colour, width, Qt::DashLine);
}

// Just enough decimals to tell the ticks apart: "%.0f" for 0, 2, 4, ...,
// "%.2f" for 0.05, 0.10, ...
QString DecimalsFormat(double interval) {
    int decimals = 0;
    // Multiplies by ten until the interval is whole: 0.25, 2.5, 25 stops at two decimals. The
    // tolerance absorbs binary rounding, and four decimals is the limit for an interval that never
    // becomes whole.
    for (double scaled = interval; decimals < 4; ++decimals, scaled *= 10) {
        if (std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) break;
    }
    return QStringLiteral("%.%1f").arg(decimals);
}

// `low` and `high` are what the axis must cover; the range it ends up with may be wider, so that
// both ends fall on a tick. `whole` selects an axis for counts. The caller owns the axis until it
// is added to a chart.
QValueAxis* Axis(const QString& title, double low, double high, bool whole, const ChartStyle& style) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(Font(style.axisTitle, true));
    axis->setTitleBrush(style.ink);
    axis->setLabelsFont(Font(style.label));
    axis->setLabelsColor(style.ink);
    axis->setLinePen(QPen(style.ink, 1.5));
    axis->setGridLinePen(QPen(kGrid, 1.0));
    axis->setMinorGridLineVisible(false);
    if (whole) {
        // Counts are labelled with whole numbers only: a step of 1, 2 or 5
        // times a power of ten, and no more than about six ticks.
        double step = 1;
        // Allows at most six intervals. The step goes 1, 2, 5, 10, 20, 50: a leading 1 is doubled,
        // a 2 is multiplied by 2.5 and a 5 is doubled. A range of 0 to 100 needs 10 intervals at
        // step 10 and 5 at step 20, so it stops at 20.
        while (std::ceil(high / step) - std::floor(low / step) > 6) {
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            step *= mantissa < 1.5 ? 2.0 : mantissa < 3 ? 2.5 : 2.0;
        }
        // Both ends move outwards to multiples of the step: 0 to 10.5 has step 2 and becomes 0 to
        // 12, with seven ticks.
        const double first = std::floor(low / step) * step;
        const double last = std::ceil(high / step) * step;
        axis->setRange(first, last);
        axis->setTickCount(static_cast<int>(std::lround((last - first) / step)) + 1);
        axis->setLabelFormat("%d");
    } else {
        axis->setRange(low, high);
        axis->setTickCount(6);
        // This may change both the range and the tick count, so the label format is worked out
        // afterwards from the axis itself. A range of 0 to 1 with six ticks has steps of 0.2 and
        // gets one decimal.
        axis->applyNiceNumbers();
        axis->setLabelFormat(DecimalsFormat((axis->max() - axis->min()) / (axis->tickCount() - 1)));
    }
    return axis;
}

void Attach(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
    // The chart takes ownership of the series here. This comes before attachAxis, which needs
    // series and axis to be in the same chart.
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

/// Empties `chart` of what an earlier fill put in, then gives it the axes.
void ResetAxes(QChart& chart, QValueAxis* x, QValueAxis* y) {
    // Removes and deletes the old series first, so that none is still attached to an axis deleted
    // below.
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        // removeAxis gives ownership back to the caller, hence the delete. The loop runs over a
        // returned list, so removing axes does not disturb it.
        chart.removeAxis(axis);
        delete axis;
    }
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
}

// Returns `floor` when the series is empty or holds no larger finite value. Skipping infinities
// and NaN keeps them out of an axis range.
double MaxFinite(const std::vector<double>& v, double floor) {
    double m = floor;
    for (double x : v) {
        if (std::isfinite(x)) m = std::max(m, x);
    }
    return m;
}

/// The x range of a series numbered 1..n: from 0, never empty, and with
/// room for the last marker when there are only a few points.
std::pair<double, double> XRange(const std::vector<double>& x) {
    if (x.empty()) return {0.0, 1.0};
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    const double low = std::min(0.0, *lo);
    // Ten points end at 10.5, while 200 points end at exactly 200.
    const double high = *hi <= 10 ? *hi + 0.5 : *hi;
    // Keeps the range at least 1 wide even when every x is 0.
    return {low, std::max(high, low + 1.0)};
}

}  // namespace

QChart* NewChart(const QString& title, const ChartStyle& style) {
    auto* chart = new QChart;
    // Without animations a chart drawn straight after a fill shows its final state.
    chart->setAnimationOptions(QChart::NoAnimation);
    // Applied before the colours and fonts below, because a theme overwrites such settings.
    chart->setTheme(QChart::ChartThemeLight);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setTitle(title);
    chart->setTitleFont(Font(style.title, true));
    chart->setTitleBrush(style.ink);
    chart->setMargins(QMargins(12, 4, 24, 4));
    QLegend* legend = chart->legend();
    legend->setVisible(true);
    legend->setAlignment(Qt::AlignTop);
    legend->setFont(Font(style.legend));
    legend->setLabelColor(style.ink);
    legend->setMarkerShape(QLegend::MarkerShapeFromSeries);
    return chart;
}

RunChartTexts FileRunTexts(const QString& theta) {
    // The texts are matched to the members of RunChartTexts by position, so the order here must
    // follow the order there.
    return {QStringLiteral("Press (pedigrees pooled)"),
            QStringLiteral("RF"),
            QStringLiteral("95% band (RF ± 1.96 SE)"),
            QStringLiteral("θ = %1").arg(theta),
            QStringLiteral("Pooled RF"),
            QStringLiteral("χ²"),
            QStringLiteral("5% critical value 3.841"),
            QStringLiteral("Pooled χ²")};
}

// Both charts take their x range from data.press through the same functions, so their press axes
// cover the same range. `thetas` concerns only the upper chart.
void FillRunCharts(QChart& top, QChart& bottom, const RunPlotData& data, const RunChartTexts& texts,
                   const ChartStyle& style, const std::vector<double>* thetas) {
    FillRfChart(top, data, texts, style, thetas);
    FillChiChart(bottom, data, texts, style);
}

// With `thetas`, theta is drawn as a curve with one value per entry of data.press; when it is
// null, data.theta is drawn as a level line.
void FillRfChart(QChart& top, const RunPlotData& data, const RunChartTexts& texts, const ChartStyle& style,
                 const std::vector<double>* thetas) {
    const auto [x0, x1] = XRange(data.press);
    const qreal scale = style.lineScale;

    // Top: the pooled estimate closing in on theta.
    const double thetaTop = thetas ? MaxFinite(*thetas, 0.0) : data.theta;
    // The largest finite value among theta, the estimate and the band's upper edge, plus a tenth
    // as headroom, but never above 1. A maximum of 0.4 gives 0.44, and 0.95 gives 1 instead of
    // 1.045.
    const double rfTop = std::min(1.0, MaxFinite(data.rfHigh, std::max(thetaTop, MaxFinite(data.rf, 0.0))) * 1.1);
    auto* xTop = Axis(texts.pressAxis, x0, x1, true, style);
    // When everything is 0 the axis still gets a height of 0.1, as an empty range cannot be drawn.
    auto* yTop = Axis(texts.rfAxis, 0.0, rfTop > 0 ? rfTop : 0.1, false, style);
    ResetAxes(top, xTop, yTop);
    auto* upper = new QLineSeries(&top);
    auto* lower = new QLineSeries(&top);
    upper->replace(Thin(data.press, data.rfHigh, data.thinned));
    lower->replace(Thin(data.press, data.rfLow, data.thinned));
    auto* band = new QAreaSeries(upper, lower);
    band->setName(texts.band);
    band->setBrush(kBandFill);
    band->setPen(Qt::NoPen);
    // Attached first, so that the lines added later are drawn over the band.
    Attach(top, band, xTop, yTop);
    // The legend has a marker for the band only once the band is in the chart. The band itself has
    // no outline, so its swatch is given one here, and a rectangle replaces the shape taken from
    // the series.
    for (QLegendMarker* marker : top.legend()->markers(band)) {
        marker->setShape(QLegend::MarkerShapeRectangle);
        marker->setBrush(kBandFill);
        marker->setPen(QPen(kBlue, 1.0));
    }
    if (thetas) {
        // Passing true keeps every finite theta, whether or not the other series were thinned
        // beforehand.
        Attach(top, Line(texts.theta, Thin(data.press, *thetas, true), kOrange, 3.0 * scale, Qt::DashLine), xTop,
               yTop);
    } else {
        Attach(top, Horizontal(texts.theta, data.theta, xTop, kOrange, 3.0 * scale), xTop, yTop);
    }
    Attach(top, DataLine(texts.rf, Thin(data.press, data.rf, data.thinned), kBlue, 3.5 * scale), xTop, yTop);
}

void FillChiChart(QChart& bottom, const RunPlotData& data, const RunChartTexts& texts, const ChartStyle& style) {
    const auto [x0, x1] = XRange(data.press);
    const qreal scale = style.lineScale;

    // Bottom: the pooled chi-square against the 5% line.
    const double chiTop = std::max(kChiSquareCritical5, MaxFinite(data.chiSquare, 0.0)) * 1.1;
    auto* xBottom = Axis(texts.pressAxis, x0, x1, true, style);
    auto* yBottom = Axis(texts.chiAxis, 0.0, chiTop, false, style);
    ResetAxes(bottom, xBottom, yBottom);
    Attach(bottom, Horizontal(texts.critical, kChiSquareCritical5, xBottom, kRed, 3.0 * scale), xBottom, yBottom);
    Attach(bottom, DataLine(texts.chi, Thin(data.press, data.chiSquare, data.thinned), kGreen, 3.5 * scale), xBottom,
           yBottom);
}

PowerChartTexts FilePowerTexts() {
    return {QStringLiteral("Pedigrees pooled"), QStringLiteral("Share of runs"), QStringLiteral("80% of runs"),
            QStringLiteral("LD detected (χ² > 3.841)"), QStringLiteral("Linkage detected (LOD > 3)")};
}

void FillPowerChart(QChart& chart, const PowerPlotData& data, const PowerChartTexts& texts, const ChartStyle& style) {
    const auto [x0, x1] = XRange(data.pedigrees);
    const qreal scale = style.lineScale;
    auto* x = Axis(texts.pedigreesAxis, x0, x1, true, style);
    // Shares lie between 0 and 1, so the range is fixed and does not depend on the data.
    auto* y = Axis(texts.shareAxis, 0.0, 1.0, false, style);
    ResetAxes(chart, x, y);
    // An empty text leaves out the 80% line altogether, not just its legend entry.
    if (!texts.eighty.isEmpty()) Attach(chart, Horizontal(texts.eighty, 0.8, x, kGrey, 3.0 * scale), x, y);
    Attach(chart, DataLine(texts.ld, Thin(data.pedigrees, data.ldDetected), kGreen, 4.0 * scale), x, y);
    Attach(chart, DataLine(texts.linkage, Thin(data.pedigrees, data.linkageDetected), kBlue, 4.0 * scale), x, y);
}

// The caller chooses the LOD range `low` to `high`, which Axis may widen to round numbers; theta
// runs from 0 to 0.5.
void FillLodChart(QChart& chart, const results::LodCurve& curve, double low, double high, const LodChartTexts& texts,
                  const ChartStyle& style) {
    const qreal scale = style.lineScale;
    auto* x = Axis(texts.thetaAxis, 0.0, 0.5, false, style);
    auto* y = Axis(texts.lodAxis, low, high, false, style);
    ResetAxes(chart, x, y);
    // The tabulated points with the maximum's own put in order, so that the
    // curve passes through its peak.
    QList<QPointF> points;
    bool maximumPut = false;
    for (std::size_t i = 0; i < curve.theta.size(); ++i) {
        // With a maximum at 0.12 and tabulated points at 0.10 and 0.15, the maximum goes in
        // between them. When it coincides with a tabulated theta, that point serves and no
        // duplicate is added. The flag keeps it from being put in twice.
        if (!maximumPut && curve.maxTheta <= curve.theta[i]) {
            if (curve.maxTheta < curve.theta[i]) points.append(QPointF(curve.maxTheta, curve.maxLod));
            maximumPut = true;
        }
        // The LOD at theta 0 is minus infinity once there is a recombinant, so such a point is
        // left out.
        if (std::isfinite(curve.lod[i])) points.append(QPointF(curve.theta[i], curve.lod[i]));
    }
    Attach(chart, Horizontal(texts.threshold, 3.0, x, kRed, 3.0 * scale), x, y);
    // The support interval is drawn one LOD unit below the peak: a maximum of 4.2 puts the bar at
    // 3.2, from supportLow to supportHigh.
    const double level = curve.maxLod - 1.0;
    Attach(chart,
           Line(texts.support, {QPointF(curve.supportLow, level), QPointF(curve.supportHigh, level)}, kOrange,
                5.0 * scale),
           x, y);
    Attach(chart, Line(texts.curve, points, kBlue, 3.5 * scale), x, y);
    // Added last so that the marker lies on top of the curve, in the curve's colour with an ink
    // border to set it off.
    auto* maximum = new QScatterSeries;
    maximum->setName(texts.maximum);
    maximum->append(curve.maxTheta, curve.maxLod);
    maximum->setColor(kBlue);
    maximum->setBorderColor(style.ink);
    maximum->setMarkerSize(12.0 * scale);
    Attach(chart, maximum, x, y);
}

}  // namespace linkage::plot
