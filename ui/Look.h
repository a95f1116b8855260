// The program's fixed look: one style, one palette and one font family, so
// that every machine draws the designed pixels and every text fits its place.
#pragma once

#include <QFont>

class QApplication;

namespace linkage::ui {

/// Liberation Sans at `pixelSize` pixels (11 for window text, 16 for the
/// result groups). Horizontal hinting is left off so that text widths are
/// the font's own and the same under any font configuration.
QFont DesignFont(int pixelSize);

/// Fusion with its standard palette for the whole application. Call before
/// the first widget is created. Cannot fail.
void PrepareToolkit(QApplication& app);

}  // namespace linkage::ui
