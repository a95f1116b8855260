// The pixels of the windows' outline shapes (the diagram's boxes, glyphs,
// rings and cover, and the LD table's legend glyphs), as runs of whole
// pixels for the black pen and for the fill. Both editions paint these runs,
// so a shape has the same pixels on the desktop and on the page.
#pragma once

#include <vector>

#include "geometry.h"

namespace linkage::window {

/// A rectangle, or the largest square centred in its rectangle drawn as a
/// square or as a circle.
enum class ShapeKind { Rectangle, Square, Circle };

/// Pixel rows of an outline shape: for each row, which pixels belong to the
/// black pen and which to the fill. Pure arithmetic, so that circles come
/// out the same at every size and on every machine.
struct ShapeRow {
    int first = 0, last = -1;          // pixels inside the shape; empty when first > last
    int fillFirst = 0, fillLast = -1;  // pixels inside the pen; empty when fillFirst > fillLast
};

/// Pixels first..last of row `row` (0-based) that lie inside an ellipse of
/// w x h pixels: a pixel is inside when its centre is on or within the
/// ellipse touching the outer edges of the box. Empty (first > last) when
/// none are. w, h >= 1 and 0 <= row < h.
ShapeRow EllipseSpan(int w, int h, int row);

/// Row `row` of an outline circle of diameter `size`: the pen covers each
/// inside pixel that has a 4-neighbour outside the circle, so the outline is
/// one pixel thick and closed; the rest is fill. An 8-pixel circle is
/// "..####.." / ".#....#." / "#......#" (four rows) and mirrored.
ShapeRow CircleRow(int size, int row);

/// A block of whole pixels; never empty.
struct PixelRun {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRun&, const PixelRun&) = default;
};

/// A shape's pixels: `pen` in black, `fill` in the brush colour (left
/// unpainted by a clear brush). The two never overlap.
struct OutlineRuns {
    std::vector<PixelRun> pen, fill;
};

/// The pixels a shape of `kind` in `rect` covers: rectangles take the whole
/// rectangle, squares and circles the largest square centred in it.
Rect DrawnRect(ShapeKind kind, const Rect& rect);

/// The pen and fill of a shape of `kind` in `rect`, in the same coordinates
/// as `rect`: a 1-pixel black edge around a rectangle or square (its top
/// row, bottom row, then the two sides between), a circle row by row as
/// CircleRow gives it. Empty for an empty rectangle.
OutlineRuns Outline(ShapeKind kind, const Rect& rect);

}  // namespace linkage::window
