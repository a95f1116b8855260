// The program's fixed look: one style, one palette and one font family, so
// that every machine draws the designed pixels and every text fits its place.
#pragma once

#include <QFont>
#include <QIcon>

class QApplication;

namespace linkage::ui {

/// The design font family (Liberation Sans, named once in CMake as
/// LINKAGE_FONT_FAMILY) at `pixelSize` pixels (11 for window text, 16 for
/// the result groups). Horizontal hinting is left off so that text widths are
/// the font's own and the same under any font configuration.
QFont DesignFont(int pixelSize);

/// The program's icon, the one its desktop entry names, drawn at the sizes
/// built in, for window managers that do not read the entry. Cannot fail.
QIcon ProgramIcon();

/// Fusion with its standard palette and the program's icon for the whole
/// application, so both windows carry the icon. Call before the first widget
/// is created. Cannot fail.
void PrepareToolkit(QApplication& app);

}  // namespace linkage::ui
