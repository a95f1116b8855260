// Keeping the windows on the screen when the user asks for a larger scale
// (QT_SCALE_FACTOR, or the desktop's dots per inch) than the screen has room
// for: the largest scale up to the one asked for at which the window fits,
// and a place inside the screen's available area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace linkage::ui {

/// The largest scale, in steps of a quarter, that is at most `asked` and at
/// which a window of `outer` design pixels fits in `available` device
/// pixels. A scale of 1 or less is never changed (the design is never
/// shrunk), and nothing smaller than 1 is returned. Cannot fail.
double FittingScale(QSize outer, QSize available, double asked);

/// `designed` (the window's designed top-left corner) moved just far enough
/// for a window of `outer` size to lie inside `available`; its top-left
/// corner stays inside when the window is larger than the area. Cannot fail.
QPoint PlaceInside(QPoint designed, QSize outer, QRect available);

/// What a window's frame (title bar and borders) adds to its size before
/// the window manager has said: enough for common themes.
inline constexpr QSize kFrameAllowance{10, 36};

/// When the screen cannot hold the main window of `clientSize` at the scale
/// Qt was started with, starts this program again with the scale that fits
/// (QT_SCALE_FACTOR adjusted, so that dots per inch and the user's factor
/// are both honoured) and does not return; `argv` is the program's original
/// argument list. Returns when the window fits, when the scale is 1 or
/// less, when this run is already the fitted one, or when the program cannot
/// be started again (the window then keeps the asked scale).
void RestartAtFittingScale(QSize clientSize, char** argv);

/// Moves the top-level `window` so that it and its frame lie inside its
/// screen's available area, leaving it where it is when they do already.
void KeepOnScreen(QWidget& window);

}  // namespace linkage::ui
