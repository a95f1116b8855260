// The pixel rows of the diagram's outline shapes.
#pragma once

namespace linkage::diagram {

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

}  // namespace linkage::diagram
