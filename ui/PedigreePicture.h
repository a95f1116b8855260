// The pedigree diagram as a picture for a worksheet: copied to the
// clipboard or saved as PNG or SVG, from a context menu on the diagram.
// Only the diagram as it is shown goes into the picture: fills, rings and
// the cover when it is shown.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <functional>
#include <optional>

#include "translation.h"

class QMenu;
class QPoint;
class QWidget;

namespace linkage::ui {

class ErrorReport;

/// The diagram part of `panel` (the main window's Panel1) as it is shown,
/// at the window's pixel scale. Cannot fail.
QPixmap PedigreePixmap(QWidget& panel);

/// The same picture as a standalone SVG document, `width` and `height` in
/// pixels, titled in `language`. Cannot fail.
QByteArray PedigreeSvg(QWidget& panel, const window::Language& language = {});

/// Writes the picture to `path`, whole or not at all: SVG when the name
/// ends in ".svg" (any case), PNG otherwise, into a temporary file beside
/// it that is renamed over it once complete and on disk (files::OutputFile;
/// a replaced file keeps its permissions). Returns the reason in `language`
/// or the system's words when it cannot (the name is a device, pipe, socket
/// or folder, which is left alone; the file cannot be made, written or
/// synced, a full disk included, which leaves the old file or none),
/// nothing on success. An SVG is titled in `language`.
std::optional<QString> SavePedigreePicture(QWidget& panel, const QString& path, const window::Language& language = {});

/// Gives `panel` a context menu over its diagram: "Copy pedigree" puts the
/// picture on the clipboard, "Save pedigree as..." asks for a file name
/// (PNG or SVG) and saves it there; a file that cannot be written is
/// reported by `errors`, which must outlive the panel. Elsewhere on the
/// panel no menu opens. The menu, its dialog and its message speak the
/// language `language()` gives as the menu opens (English without one).
/// `extend`, where given, adds the window's own entries after these.
void AttachPedigreeMenu(QWidget& panel, ErrorReport& errors, std::function<window::Language()> language = {},
                        std::function<void(QMenu&)> extend = {});

}  // namespace linkage::ui
