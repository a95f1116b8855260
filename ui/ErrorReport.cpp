#include "ErrorReport.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace linkage::ui {

namespace {

// A text wider than this share of the screen loses its middle. The box then
// stays narrower than the screen and needs at most a second line, where
// wrapping a long text without blanks would make it as wide as the screen
// and taller than it.
constexpr double kTextShareOfScreen = 0.7;
const QString kElision = QStringLiteral("...");

/// How many characters are worth measuring for `width` pixels: four times
/// as many as average ones fill it, so no text that fits is ever cut.
qsizetype MeasurableLength(const QFontMetrics& metrics, int width) {
    return std::max(1, width / std::max(1, metrics.averageCharWidth())) * 4;
}

/// The longest start (or end) of `text` no wider than `width` in `metrics`,
/// never splitting a surrogate pair. Measures only texts short enough to be
/// shown, so a megabyte costs no more than a line.
QString FittingEnd(const QString& text, const QFontMetrics& metrics, int width, bool fromStart) {
    const auto end = [&](qsizetype length) {
        if (fromStart) {
            if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate()) --length;
            return text.left(length);
        }
        if (length > 0 && length < text.size() && text.at(text.size() - length).isLowSurrogate()) --length;
        return text.right(length);
    };
    const qsizetype most = MeasurableLength(metrics, width);
    qsizetype low = 0, high = std::min(text.size(), most);  // the longest that fits lies in [low, high]
    while (low < high) {
        const qsizetype length = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(end(length)) <= width)
            low = length;
        else
            high = length - 1;
    }
    return end(low);
}

/// `text` as it is when it takes at most `width` pixels on one line in
/// `metrics`; otherwise its start and its end, each half as wide, with
/// "..." between them in place of the middle.
QString ElideMiddle(const QString& text, const QFontMetrics& metrics, int width) {
    const qsizetype most = MeasurableLength(metrics, width);
    if (text.size() <= most && metrics.horizontalAdvance(text) <= width) return text;
    const int half = (width - metrics.horizontalAdvance(kElision)) / 2;
    return FittingEnd(text, metrics, half, true) + kElision + FittingEnd(text, metrics, half, false);
}

}  // namespace

QString ApplicationTitle(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype stop = name.indexOf(QLatin1Char('.'));
    if (stop >= 0) name.truncate(stop);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();  // the first letter keeps its case
}

ErrorReport::ErrorReport(QString caption, Sink sink) : caption_(std::move(caption)), sink_(std::move(sink)) {}

void ErrorReport::Report(const QString& message) const {
    sink_(caption_, QString::fromStdString(ReportedMessage(message.toStdString())));
}

std::unique_ptr<QMessageBox> ErrorReport::MakeCriticalBox(const QString& caption, const QString& text,
                                                          const QScreen* screen) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, QString(), QMessageBox::Ok);
    // A theta typed as "<b>" must read as typed, not as markup.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 800;
    const int width = static_cast<int>(kTextShareOfScreen * screenWidth);
    box->setText(ElideMiddle(text, QFontMetrics(box->font()), width));
    // The box shows the middle of a long message elided; a screen reader
    // reads it whole.
    box->setAccessibleDescription(text);
    return box;
}

void ErrorReport::ShowCriticalBox(const QString& caption, const QString& text) {
    MakeCriticalBox(caption, text)->exec();
}

}  // namespace linkage::ui
