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

/// The smallest scale at which the window can still be read: its smallest
/// text is 11 design pixels, and below three quarters of the design it is
/// less than 8 pixels tall.
inline constexpr double kSmallestReadableScale = 0.75;

/// Whether Qt would take QT_SCALE_FACTOR's text `text` (nullptr for unset)
/// as a number that is not a finite one above 0 ("0", "nan", "-inf",
/// "-1"): such a factor leaves no window, or an enormous one, and must not
/// reach Qt. A text Qt does not read as a number is ignored by Qt itself,
/// and is not such a factor. Cannot fail.
bool IsUnusableScaleFactor(const char* text);

/// For start-up, before Qt starts: takes an unusable QT_SCALE_FACTOR (see
/// IsUnusableScaleFactor) out of the environment, so that the window gets
/// the scale that fits as though none had been set, and says so in one line
/// on standard error headed by `program`. Cannot fail.
void DropUnusableScaleFactor(const char* program);

/// When the screen cannot hold the main window of `clientSize` at the scale
/// Qt was started with, starts this program again with the scale that fits
/// (QT_SCALE_FACTOR adjusted, so that dots per inch and the user's factor
/// are both honoured) and does not return; `argv` is the program's original
/// argument list. When QT_SCALE_FACTOR makes the window smaller than
/// kSmallestReadableScale, starts it again without the factor (one line on
/// standard error headed by `program`), so that it gets the fitting scale.
/// Returns when the window fits, when the scale is 1 or less and readable,
/// when this run is already the fitted one, or when the program cannot be
/// started again (the window then keeps the asked scale).
void RestartAtFittingScale(QSize clientSize, char** argv, const char* program);

/// Moves the top-level `window` so that it and its frame lie inside its
/// screen's available area, leaving it where it is when they do already.
void KeepOnScreen(QWidget& window);

}  // namespace linkage::ui
