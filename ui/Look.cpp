#include "Look.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPalette>
#include <QStyle>
#include <QStyleHints>
#include <QWidget>
#include <cstring>
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
#include <QAccessibilityHints>
#endif

#include "ProgramIconImages.h"
#include "window_look.h"

namespace linkage::ui {

QFont DesignFont(int pixelSize) {
    QFont font(QStringLiteral(LINKAGE_FONT_FAMILY));
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const IconImage& drawn : ProgramIconImages()) {
        const QImage image(reinterpret_cast<const uchar*>(drawn.pixels), drawn.size, drawn.size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void PrepareToolkit(QApplication& app) {
    // A desktop theme's style or dark palette would change button margins
    // and the colour under the glyphs; the diagram is designed for these.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(app.style()->standardPalette());
    QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace linkage::ui

namespace linkage::ui {

namespace {

// The design's red (#ff0000) has 4.0:1 on white; the high-contrast look's
// is the page's too.
constexpr window::Rgb kDarkRed = window::kHighContrastLook.result;
constexpr QRgb kDarkResultRed = qRgb(kDarkRed.red, kDarkRed.green, kDarkRed.blue);

}  // namespace

bool WantsHighContrast(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && std::strcmp(argv[i], "--high-contrast") == 0) return true;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    if (QGuiApplication::styleHints()->accessibility()->contrastPreference() == Qt::ContrastPreference::HighContrast) {
        return true;
    }
#endif
    return false;
}

void UseHighContrast(QApplication& app) {
    QPalette palette = app.style()->standardPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase,
                                               QPalette::Light, QPalette::Midlight, QPalette::ToolTipBase}) {
            palette.setColor(group, role, Qt::white);
        }
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark,
                                               QPalette::Mid, QPalette::Shadow, QPalette::ToolTipText}) {
            palette.setColor(group, role, Qt::black);
        }
        palette.setColor(group, QPalette::Highlight, QColor(0, 0, 0xc0));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    QApplication::setPalette(palette);
}

void DarkenResultText(QWidget& window) {
    // Fusion draws edit and button edges a shade darker than the window,
    // which on white is too faint; these edges are black. The sheets go on
    // the controls alone: one for the whole application would stop the
    // windows' design font reaching their children.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const char* sheet = nullptr;
        if (widget->inherits("QLineEdit") || widget->inherits("QPlainTextEdit")) {
            sheet = "border: 1px solid black; background: white; color: black;";
        } else if (widget->inherits("QPushButton")) {
            sheet = "QPushButton { border: 1px solid black; background: white; color: black; }"
                    "QPushButton:focus { border: 2px solid #0000c0; }"
                    "QPushButton:pressed { background: #d0d0d0; }";
        } else if (widget->inherits("QCheckBox")) {
            sheet = "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid black; background: white; }"
                    "QCheckBox::indicator:checked { background: black; }";
        }
        if (sheet != nullptr) {
            const QFont font = widget->font();
            widget->setStyleSheet(QString::fromLatin1(sheet));
            widget->setFont(font);
        }
        QPalette palette = widget->palette();
        if (palette.color(QPalette::WindowText) != QColor(Qt::red)) continue;
        palette.setColor(QPalette::WindowText, QColor::fromRgb(kDarkResultRed));
        widget->setPalette(palette);
    }
}

}  // namespace linkage::ui
