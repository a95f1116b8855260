#include "Look.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>

#include "ProgramIconImages.h"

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
