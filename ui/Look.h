// The program's fixed look: one style, one palette and one font family, so
// that every machine draws the designed pixels and every text fits its place.
#pragma once

#include <QFont>
#include <QIcon>

class QApplication;
class QWidget;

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

namespace linkage::ui {

/// Whether the program's arguments ask for the high-contrast look
/// (--high-contrast), or the platform reports a high-contrast setting where
/// this Qt can tell (Qt 6.10 and later; earlier versions report none).
bool WantsHighContrast(int argc, char** argv);

/// The high-contrast palette for the whole application: black text on
/// white. Call after PrepareToolkit and before the windows are made; then
/// DarkenResultText for each window. Cannot fail.
void UseHighContrast(QApplication& app);

/// The high-contrast look for the controls of `window`: black edges on its
/// edit boxes, buttons and check boxes, and its result labels (drawn in the
/// design's red) in a red dark enough for 4.5:1 on white. Call for each
/// window after UseHighContrast. Cannot fail.
void DarkenResultText(QWidget& window);

}  // namespace linkage::ui
