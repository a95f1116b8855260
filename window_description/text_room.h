// How much room a control's caption has in the exact layout, for a window
// that shows a caption in another language: a caption that needs more is
// set smaller, down to MinimumFontPixelSize, and only then shortened, with
// the whole text kept as the control's accessible name and tooltip. Both
// editions measure against these numbers, so a caption fits the same way in
// each.
#pragma once

#include <optional>
#include <span>

#include "window_controls.h"

namespace linkage::window {

/// The width in pixels that `control`'s caption may take without running
/// past its control or into its neighbour: a button's inside less its
/// margins, a check box's beside the box, a group box's title line, a
/// label's up to the control it names. Nothing for a control whose caption
/// is not a translated text (edit boxes, the result labels, the table's
/// heads, shapes and the memo). Throws std::out_of_range for a label that
/// names a control `controls` lacks.
std::optional<int> TextRoom(std::span<const Control> controls, const Control& control);

/// The smallest character height, in pixels, a caption of font `role` is
/// set in before it is shortened: three quarters of the design's (rounded up), so a
/// caption stays readable on a projector.
constexpr int MinimumFontPixelSize(FontRole role) { return (FontPixelSize(role) * 3 + 3) / 4; }

}  // namespace linkage::window
