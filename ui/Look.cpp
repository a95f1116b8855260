#include "Look.h"

#include <QApplication>
#include <QDir>
#include <QStyle>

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
    const QDir drawn(QStringLiteral(":/linkage"), QStringLiteral("icon-*.png"));
    for (const QString& file : drawn.entryList()) icon.addFile(drawn.filePath(file));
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
