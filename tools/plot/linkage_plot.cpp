/*
 * Draws the run and power charts into memory as SVG or PNG and can then save the result to a file.
 * The run and power paths each make sure a Qt application exists, build their charts, place them
 * in a scene of fixed size and pass it to one shared renderer. The renderer fills a byte array,
 * which is either written to a path or copied into the caller's string. Failures travel back as
 * false, with a one-line reason if the caller gave a string for it.
 */
#include "linkage_plot.h"

#include <QBuffer>
#include <QByteArray>
#include <QChart>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "charts.h"
#include "offscreen_application.h"

namespace linkage {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::string Text(const QString& s) { return s.toStdString(); }

// Six significant digits without trailing zeros: 0.1 stays "0.1", 0.123456789 becomes "0.123457".
QString Number(double value) { return QString::number(value, 'g', 6); }

// Graphics-widget layouts settle through posted events.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Stacked panels share the press axis, so their plot areas should line up
// even when one panel's tick labels are wider than the other's.
void AlignPlotAreas(QChart* upper, QChart* lower) {
    // The plot areas read below are meaningful only once the layout has run with the charts'
    // current geometry.
    Settle();
    const auto widen = [](QChart* chart, qreal left, qreal right) {
        QMargins margins = chart->margins();
        margins.setLeft(margins.left() + static_cast<int>(std::lround(left)));
        margins.setRight(margins.right() + static_cast<int>(std::lround(right)));
        chart->setMargins(margins);
    };
    const QRectF a = upper->plotArea();
    const QRectF b = lower->plotArea();
    // The common area is the overlap of the two, so margins only grow. With left edges at 80 and
    // 95, left is 95: the upper chart gains 15 and the lower 0. With right edges at 1250 and 1240,
    // the upper gains 10 on that side.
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
    // Whatever stood between the tag's name and viewBox is replaced by the pixel size, while
    // viewBox and all after it stay. If either marker is absent, the drawing is left as it was.
    svg.replace(start, view - start, size);
}

/// Lays out the charts' scene and paints it into `bytes` in `format`.
bool Render(QGraphicsScene& scene, PlotFormat format, const QString& title, QByteArray& bytes, std::string* error) {
    // The power chart has had no layout pass before this one.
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
        // The generator writes its document to the buffer when painting ends, so this has to come
        // before the buffer is closed and the size rewritten.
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
        // The image was filled with opaque white before painting, so dropping the alpha channel
        // here loses nothing visible.
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
            if (error != nullptr) *error = "cannot encode the PNG plot: " + Text(writer.errorString());
            return false;
        }
    }
    buffer.close();
    // Edits the array the buffer was writing into, hence only after the buffer is closed.
    if (format == PlotFormat::Svg) SizeInPixels(bytes);
    return true;
}

// Writes the bytes to `path` in one go.
bool WriteBytes(const std::string& path, const QByteArray& bytes, std::string* error) {
    QFile file(QString::fromStdString(path));
    // Opening already empties an existing file. A short write counts as failure, and flushing here
    // brings out errors that buffered data would otherwise hide until later.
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

// A count of 1 gives "1 run", 200 gives "200 runs" and 0 gives "0 runs". The result is read back
// as UTF-8 when the chart is titled, so the theta sign must be stored that way.
std::string PowerPlotTitle(const std::string& theta, std::int64_t replicates) {
    const std::string runs = replicates == 1 ? "1 run" : std::to_string(replicates) + " runs";
    return "How many pedigrees? θ = " + theta + ", " + runs + " for each number";
}

std::optional<PlotFormat> PlotFormatFromPath(const std::string& path) {
    // The last dot of the whole path counts: "a.b.PNG" is a PNG, while "out.v1/plot" yields
    // "v1/plot" and so no format.
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "svg") return PlotFormat::Svg;
    if (extension == "png") return PlotFormat::Png;
    return std::nullopt;
}

namespace {

// The application check comes first because charts and scenes need a running QApplication.
bool DrawRun(PlotFormat format, const RunPlotData& data, QByteArray& bytes, std::string* error) {
    if (!EnsureOffscreenApplication(error)) return false;
    const QString theta = Number(data.theta);

    QGraphicsScene scene(0, 0, kWidth, kHeight);
    const plot::ChartStyle style = plot::FileStyle();
    QChart* top = plot::NewChart(QStringLiteral("Pooled recombination fraction, θ = %1").arg(theta), style);
    QChart* bottom = plot::NewChart(QStringLiteral("Pooled chi-square of the haplotype table"), style);
    plot::FillRunCharts(*top, *bottom, data, plot::FileRunTexts(theta), style);
    top->setGeometry(0, 0, kWidth, kHeight / 2);
    // The scene takes ownership of the chart here and deletes it when it goes out of scope.
    scene.addItem(top);
    bottom->setGeometry(0, kHeight / 2, kWidth, kHeight / 2);
    scene.addItem(bottom);
    // Needs both charts placed, the upper at 0 to 360 and the lower at 360 to 720, since it
    // measures their laid-out plot areas.
    AlignPlotAreas(top, bottom);

    return Render(scene, format, QStringLiteral("Pooled RF and chi-square, θ = %1").arg(theta), bytes, error);
}

bool DrawPower(PlotFormat format, const PowerPlotData& data, QByteArray& bytes, std::string* error) {
    if (!EnsureOffscreenApplication(error)) return false;
    const QString theta = Number(data.theta);

    QGraphicsScene scene(0, 0, kWidth, kHeight);
    const plot::ChartStyle style = plot::FileStyle();
    QChart* chart = plot::NewChart(QString::fromStdString(PowerPlotTitle(theta.toStdString(), data.replicates)), style);
    plot::FillPowerChart(*chart, data, plot::FilePowerTexts(), style);
    chart->setGeometry(0, 0, kWidth, kHeight);
    scene.addItem(chart);

    return Render(scene, format, QStringLiteral("Power, θ = %1").arg(theta), bytes, error);
}

// Passes the drawing's outcome through and leaves `out` untouched on failure. Copying by length
// keeps the zero bytes a PNG contains.
bool ToString(bool drawn, const QByteArray& bytes, std::string* out) {
    if (drawn && out != nullptr) out->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return drawn;
}

}  // namespace

bool WriteRunPlot(const std::string& path, PlotFormat format, const RunPlotData& data, std::string* error) {
    QByteArray bytes;
    // The file is opened only after drawing has succeeded, so a failed drawing leaves what is at
    // `path` alone.
    return DrawRun(format, data, bytes, error) && WriteBytes(path, bytes, error);
}

bool WritePowerPlot(const std::string& path, PlotFormat format, const PowerPlotData& data, std::string* error) {
    QByteArray bytes;
    return DrawPower(format, data, bytes, error) && WriteBytes(path, bytes, error);
}

bool DrawRunPlot(PlotFormat format, const RunPlotData& data, std::string* bytes, std::string* error) {
    QByteArray drawn;
    // `drawn` is passed by reference, so ToString sees the finished bytes in whichever order the
    // arguments are evaluated.
    return ToString(DrawRun(format, data, drawn, error), drawn, bytes);
}

bool DrawPowerPlot(PlotFormat format, const PowerPlotData& data, std::string* bytes, std::string* error) {
    QByteArray drawn;
    return ToString(DrawPower(format, data, drawn, error), drawn, bytes);
}

}  // namespace linkage
