// How much room a control's caption has in the exact layout, for a window
// that shows a caption in another language: a caption that needs more is
// set smaller, down to MinimumFontPixelSize, and only then shortened, with
// the whole text kept as the control's accessible name and tooltip. Both
// editions measure against these numbers, so a caption fits the same way in
// each.
#pragma once

#include <cstddef>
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

/// How a caption is set in its room: its character height in pixels, and
/// how many of its characters are shown before "…" (nothing: all of them,
/// with no "…").
struct CaptionFit {
    int pixels = 0;
    std::optional<std::size_t> shown;
    bool operator==(const CaptionFit&) const = default;
};

/// Fits a caption into `room` pixels, from its widths as the edition's
/// toolkit measures them: `bySize[i]` at `designPixels - i` pixels, for
/// every size down to the floor (MinimumFontPixelSize), and
/// `shortened[n]` of its first n characters and "…" at the floor, for n
/// from 0 to its length - 1. The caption is set at the largest of those
/// sizes at which it fits; where none fits, at the floor, shortened to the
/// most characters that fit before "…" (none where even "…" alone does not),
/// found by halving, since a longer start is never narrower. The design's
/// size, whole, where `bySize` is empty. Cannot fail.
CaptionFit FitCaption(int room, int designPixels, std::span<const double> bySize, std::span<const double> shortened);

}  // namespace linkage::window
