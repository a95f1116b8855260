#include "linkage_plot.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QByteArray>
#include <QChart>
#include <QFile>
#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QImageWriter>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "offscreen_application.h"
#include "series_thinning.h"
#include "statistics.h"

namespace linkage {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

const QString kFamily = QStringLiteral(LINKAGE_FONT_FAMILY);
constexpr int kTitlePixels = 24;
constexpr int kAxisTitlePixels = 19;
constexpr int kLabelPixels = 17;
constexpr int kLegendPixels = 18;

const QColor kInk(0x22, 0x22, 0x22);
const QColor kGrid(0xd0, 0xd0, 0xd0);
const QColor kBlue(0x1f, 0x5f, 0xa8);
const QColor kBandFill(0x1f, 0x5f, 0xa8, 0x48);
const QColor kOrange(0xe0, 0x6c, 0x00);
const QColor kRed(0xc6, 0x28, 0x28);
const QColor kGreen(0x2e, 0x7d, 0x32);
const QColor kGrey(0x75, 0x75, 0x75);

QFont Font(int pixels, bool bold = false) {
    QFont font(kFamily);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

std::string Text(const QString& s) { return s.toStdString(); }

QString Number(double value) { return QString::number(value, 'g', 6); }

/// The series as the chart draws it (see ThinSeries); series thinned
/// already keep every finite point, as thinning them again would.
QList<QPointF> Thin(const std::vector<double>& x, const std::vector<double>& y, bool thinned = false) {
    QList<QPointF> points;
    if (thinned) {
        for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
            if (std::isfinite(y[i])) points.append(QPointF(x[i], y[i]));
        }
        return points;
    }
    for (const SeriesPoint& point : ThinSeries(x, y)) points.append(QPointF(point.x, point.y));
    return points;
}

QLineSeries* Line(const QString& name, const QList<QPointF>& points, const QColor& colour, qreal width,
                  Qt::PenStyle style = Qt::SolidLine) {
    auto* series = new QLineSeries;
    series->setName(name);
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
QLineSeries* Horizontal(const QString& name, double y, const QValueAxis* x, const QColor& colour) {
    return Line(name, {QPointF(x->min(), y), QPointF(x->max(), y)}, colour, 3.0, Qt::DashLine);
}

// Just enough decimals to tell the ticks apart: "%.0f" for 0, 2, 4, ...,
// "%.2f" for 0.05, 0.10, ...
QString DecimalsFormat(double interval) {
    int decimals = 0;
    for (double scaled = interval; decimals < 4; ++decimals, scaled *= 10) {
        if (std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) break;
    }
    return QStringLiteral("%.%1f").arg(decimals);
}

QValueAxis* Axis(const QString& title, double low, double high, bool whole) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(Font(kAxisTitlePixels, true));
    axis->setTitleBrush(kInk);
    axis->setLabelsFont(Font(kLabelPixels));
    axis->setLabelsColor(kInk);
    axis->setLinePen(QPen(kInk, 1.5));
    axis->setGridLinePen(QPen(kGrid, 1.0));
    axis->setMinorGridLineVisible(false);
    if (whole) {
        // Counts are labelled with whole numbers only: a step of 1, 2 or 5
        // times a power of ten, and no more than about six ticks.
        double step = 1;
        while (std::ceil(high / step) - std::floor(low / step) > 6) {
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            step *= mantissa < 1.5 ? 2.0 : mantissa < 3 ? 2.5 : 2.0;
        }
        const double first = std::floor(low / step) * step;
        const double last = std::ceil(high / step) * step;
        axis->setRange(first, last);
        axis->setTickCount(static_cast<int>(std::lround((last - first) / step)) + 1);
        axis->setLabelFormat("%d");
    } else {
        axis->setRange(low, high);
        axis->setTickCount(6);
        axis->applyNiceNumbers();
        axis->setLabelFormat(DecimalsFormat((axis->max() - axis->min()) / (axis->tickCount() - 1)));
    }
    return axis;
}

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTheme(QChart::ChartThemeLight);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setTitle(title);
    chart->setTitleFont(Font(kTitlePixels, true));
    chart->setTitleBrush(kInk);
    chart->setMargins(QMargins(12, 4, 24, 4));
    QLegend* legend = chart->legend();
    legend->setVisible(true);
    legend->setAlignment(Qt::AlignTop);
    legend->setFont(Font(kLegendPixels));
    legend->setLabelColor(kInk);
    legend->setMarkerShape(QLegend::MarkerShapeFromSeries);
    return chart;
}

void Attach(QChart* chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

void AddAxes(QChart* chart, QValueAxis* x, QValueAxis* y) {
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
}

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
    const double high = *hi <= 10 ? *hi + 0.5 : *hi;
    return {low, std::max(high, low + 1.0)};
}

// Graphics-widget layouts settle through posted events.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Stacked panels share the press axis, so their plot areas should line up
// even when one panel's tick labels are wider than the other's.
void AlignPlotAreas(QChart* upper, QChart* lower) {
    Settle();
    const auto widen = [](QChart* chart, qreal left, qreal right) {
        QMargins margins = chart->margins();
        margins.setLeft(margins.left() + static_cast<int>(std::lround(left)));
        margins.setRight(margins.right() + static_cast<int>(std::lround(right)));
        chart->setMargins(margins);
    };
    const QRectF a = upper->plotArea();
    const QRectF b = lower->plotArea();
    const qreal left = std::max(a.left(), b.left());
    const qreal right = std::min(a.right(), b.right());
    widen(upper, left - a.left(), a.right() - right);
    widen(lower, left - b.left(), b.right() - right);
    Settle();
}

// The generator gives the size in millimetres; viewers open a drawing in
// pixels at the size it was laid out for.
void SizeInPixels(QByteArray& svg) {
    const qsizetype start = svg.indexOf("<svg");
    const qsizetype view = svg.indexOf("viewBox", start);
    if (start < 0 || view < 0) return;
    const QByteArray size = QStringLiteral("<svg width=\"%1px\" height=\"%2px\"\n ").arg(kWidth).arg(kHeight).toUtf8();
    svg.replace(start, view - start, size);
}

/// Lays out the charts' scene and paints it into `bytes` in `format`.
bool Render(QGraphicsScene& scene, PlotFormat format, const QString& title, QByteArray& bytes, std::string* error) {
    Settle();

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(0, 0, kWidth, kHeight);
    if (format == PlotFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(kWidth, kHeight));
        svg.setViewBox(QRect(0, 0, kWidth, kHeight));
        svg.setResolution(96);
        svg.setTitle(title);
        svg.setDescription(QStringLiteral("linkage-batch"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            if (error != nullptr) *error = "cannot start drawing the SVG plot";
            return false;
        }
        painter.fillRect(area, Qt::white);
        scene.render(&painter, area, area);
        painter.end();
    } else {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        scene.render(&painter, area, area);
        painter.end();
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
            if (error != nullptr) *error = "cannot encode the PNG plot: " + Text(writer.errorString());
            return false;
        }
    }
    buffer.close();
    if (format == PlotFormat::Svg) SizeInPixels(bytes);
    return true;
}

// Writes the bytes to `path` in one go.
bool WriteBytes(const std::string& path, const QByteArray& bytes, std::string* error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error != nullptr) *error = "cannot write '" + path + "': " + Text(file.errorString());
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        if (error != nullptr) *error = "cannot write '" + path + "': " + Text(file.errorString());
        return false;
    }
    return true;
}

}  // namespace

std::string PowerPlotTitle(const std::string& theta, std::int64_t replicates) {
    const std::string runs = replicates == 1 ? "1 run" : std::to_string(replicates) + " runs";
    return "How many pedigrees? θ = " + theta + ", " + runs + " for each number";
}

std::optional<PlotFormat> PlotFormatFromPath(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "svg") return PlotFormat::Svg;
    if (extension == "png") return PlotFormat::Png;
    return std::nullopt;
}

namespace {

bool DrawRun(PlotFormat format, const RunPlotData& data, QByteArray& bytes, std::string* error) {
    if (!EnsureOffscreenApplication(error)) return false;
    const QString theta = Number(data.theta);
    const auto [x0, x1] = XRange(data.press);

    QGraphicsScene scene(0, 0, kWidth, kHeight);

    // Top: the pooled estimate closing in on theta.
    QChart* top = NewChart(QStringLiteral("Pooled recombination fraction, θ = %1").arg(theta));
    const double rfTop = std::min(1.0, MaxFinite(data.rfHigh, std::max(data.theta, MaxFinite(data.rf, 0.0))) * 1.1);
    auto* xTop = Axis(QStringLiteral("Press (pedigrees pooled)"), x0, x1, true);
    auto* yTop = Axis(QStringLiteral("RF"), 0.0, rfTop > 0 ? rfTop : 0.1, false);
    AddAxes(top, xTop, yTop);
    auto* upper = new QLineSeries(top);
    auto* lower = new QLineSeries(top);
    upper->replace(Thin(data.press, data.rfHigh, data.thinned));
    lower->replace(Thin(data.press, data.rfLow, data.thinned));
    auto* band = new QAreaSeries(upper, lower);
    band->setName(QStringLiteral("95% band (RF ± 1.96 SE)"));
    band->setBrush(kBandFill);
    band->setPen(Qt::NoPen);
    Attach(top, band, xTop, yTop);
    for (QLegendMarker* marker : top->legend()->markers(band)) {
        marker->setShape(QLegend::MarkerShapeRectangle);
        marker->setBrush(kBandFill);
        marker->setPen(QPen(kBlue, 1.0));
    }
    Attach(top, Horizontal(QStringLiteral("θ = %1").arg(theta), data.theta, xTop, kOrange), xTop, yTop);
    Attach(top, DataLine(QStringLiteral("Pooled RF"), Thin(data.press, data.rf, data.thinned), kBlue, 3.5), xTop, yTop);
    top->setGeometry(0, 0, kWidth, kHeight / 2);
    scene.addItem(top);

    // Bottom: the pooled chi-square against the 5% line.
    QChart* bottom = NewChart(QStringLiteral("Pooled chi-square of the haplotype table"));
    const double chiTop = std::max(kChiSquareCritical5, MaxFinite(data.chiSquare, 0.0)) * 1.1;
    auto* xBottom = Axis(QStringLiteral("Press (pedigrees pooled)"), x0, x1, true);
    auto* yBottom = Axis(QStringLiteral("χ²"), 0.0, chiTop, false);
    AddAxes(bottom, xBottom, yBottom);
    Attach(bottom, Horizontal(QStringLiteral("5% critical value 3.841"), kChiSquareCritical5, xBottom, kRed), xBottom,
           yBottom);
    Attach(bottom, DataLine(QStringLiteral("Pooled χ²"), Thin(data.press, data.chiSquare, data.thinned), kGreen, 3.5),
           xBottom, yBottom);
    bottom->setGeometry(0, kHeight / 2, kWidth, kHeight / 2);
    scene.addItem(bottom);
    AlignPlotAreas(top, bottom);

    return Render(scene, format, QStringLiteral("Pooled RF and chi-square, θ = %1").arg(theta), bytes, error);
}

bool DrawPower(PlotFormat format, const PowerPlotData& data, QByteArray& bytes, std::string* error) {
    if (!EnsureOffscreenApplication(error)) return false;
    const QString theta = Number(data.theta);
    const auto [x0, x1] = XRange(data.pedigrees);

    QGraphicsScene scene(0, 0, kWidth, kHeight);
    QChart* chart = NewChart(QString::fromStdString(PowerPlotTitle(theta.toStdString(), data.replicates)));
    auto* x = Axis(QStringLiteral("Pedigrees pooled"), x0, x1, true);
    auto* y = Axis(QStringLiteral("Share of runs"), 0.0, 1.0, false);
    AddAxes(chart, x, y);
    Attach(chart, Horizontal(QStringLiteral("80% of runs"), 0.8, x, kGrey), x, y);
    Attach(chart,
           DataLine(QStringLiteral("LD detected (χ² > 3.841)"), Thin(data.pedigrees, data.ldDetected), kGreen, 4.0), x,
           y);
    Attach(
        chart,
        DataLine(QStringLiteral("Linkage detected (LOD > 3)"), Thin(data.pedigrees, data.linkageDetected), kBlue, 4.0),
        x, y);
    chart->setGeometry(0, 0, kWidth, kHeight);
    scene.addItem(chart);

    return Render(scene, format, QStringLiteral("Power, θ = %1").arg(theta), bytes, error);
}

bool ToString(bool drawn, const QByteArray& bytes, std::string* out) {
    if (drawn && out != nullptr) out->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return drawn;
}

}  // namespace

bool WriteRunPlot(const std::string& path, PlotFormat format, const RunPlotData& data, std::string* error) {
    QByteArray bytes;
    return DrawRun(format, data, bytes, error) && WriteBytes(path, bytes, error);
}

bool WritePowerPlot(const std::string& path, PlotFormat format, const PowerPlotData& data, std::string* error) {
    QByteArray bytes;
    return DrawPower(format, data, bytes, error) && WriteBytes(path, bytes, error);
}

bool DrawRunPlot(PlotFormat format, const RunPlotData& data, std::string* bytes, std::string* error) {
    QByteArray drawn;
    return ToString(DrawRun(format, data, drawn, error), drawn, bytes);
}

bool DrawPowerPlot(PlotFormat format, const PowerPlotData& data, std::string* bytes, std::string* error) {
    QByteArray drawn;
    return ToString(DrawPower(format, data, drawn, error), drawn, bytes);
}

}  // namespace linkage
