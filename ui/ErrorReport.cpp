#include "ErrorReport.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <string_view>

#include "message_elision.h"

namespace linkage::ui {

namespace {

// A text wider than this share of the screen loses its middle. The box then
// stays narrower than the screen and needs at most a second line, where
// wrapping a long text without blanks would make it as wide as the screen
// and taller than it.
constexpr double kTextShareOfScreen = 0.7;

/// `text` as it is when it takes at most `width` pixels on one line in
/// `metrics`; otherwise its start and its end, each half as wide, with
/// "..." between them in place of the middle (CutMiddle).
QString ElideMiddle(const QString& text, const QFontMetrics& metrics, int width) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    const auto measure = [&](std::u16string_view part) {
        return metrics.horizontalAdvance(QString::fromUtf16(part.data(), static_cast<qsizetype>(part.size())));
    };
    const window::MessageCut cut = window::CutMiddle(units, measure, metrics.averageCharWidth(), width);
    if (cut.whole) return text;
    return text.left(static_cast<qsizetype>(cut.head)) +
           QString::fromUtf16(window::kElision.data(), static_cast<qsizetype>(window::kElision.size())) +
           text.right(static_cast<qsizetype>(cut.tail));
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
