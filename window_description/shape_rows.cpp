/*
 * Breaks a rectangle or circle into pixel runs, pen for the one-pixel edge and fill for the
 * inside, which never overlap. Outline fits the shape with DrawnRect, then calls RectangleRuns or
 * CircleRuns. CircleRuns takes each row from CircleRow, which finds the fill by comparing
 * EllipseSpan for that row and its neighbours.
 */
#include "shape_rows.h"

#include <algorithm>
#include <cstdint>

namespace linkage::window {

namespace {

// Drops empty runs, so callers may pass widths that come out zero or negative.
void AddRun(std::vector<PixelRun>& runs, int x, int y, int width, int height) {
    if (width > 0 && height > 0) runs.push_back({x, y, width, height});
}

OutlineRuns RectangleRuns(const Rect& r) {
    OutlineRuns p;
    AddRun(p.pen, r.left, r.top, r.width, 1);
    if (r.height > 1) AddRun(p.pen, r.left, r.top + r.height - 1, r.width, 1);
    if (r.height > 2) {
        // The sides skip the first and last rows, whose runs already hold the corners.
        AddRun(p.pen, r.left, r.top + 1, 1, r.height - 2);
        if (r.width > 1) AddRun(p.pen, r.left + r.width - 1, r.top + 1, 1, r.height - 2);
        AddRun(p.fill, r.left + 1, r.top + 1, r.width - 2, r.height - 2);
    }
    return p;
}

OutlineRuns CircleRuns(const Rect& r) {
    OutlineRuns p;
    for (int row = 0; row < r.width; ++row) {
        const ShapeRow s = CircleRow(r.width, row);
        if (s.first > s.last) continue;
        const int y = r.top + row;
        // Without fill there is nothing to separate two edges, so the whole span is one pen run.
        if (s.fillFirst > s.fillLast) {
            AddRun(p.pen, r.left + s.first, y, s.last - s.first + 1, 1);
            continue;
        }
        AddRun(p.pen, r.left + s.first, y, s.fillFirst - s.first, 1);
        AddRun(p.pen, r.left + s.fillLast + 1, y, s.last - s.fillLast, 1);
        AddRun(p.fill, r.left + s.fillFirst, y, s.fillLast - s.fillFirst + 1, 1);
    }
    return p;
}

}  // namespace

ShapeRow EllipseSpan(int w, int h, int row) {
    // Pixel centre (x + 1/2, y + 1/2) against the ellipse with centre
    // (w/2, h/2) and radii w/2, h/2, scaled by 2wh to stay in integers:
    // (2x + 1 - w)^2 h^2 + (2y + 1 - h)^2 w^2 <= w^2 h^2.
    const std::int64_t W = w, H = h;
    const std::int64_t dy = 2 * row + 1 - H;
    const std::int64_t room = W * W * H * H - dy * dy * W * W;
    ShapeRow span;
    if (room < 0) return span;
    // Searches the left half only and mirrors the result. For an 8 x 8 circle, row 1 leaves room
    // 2496: x = 0 needs 3136, x = 1 needs 1600, so the span is 1 .. 6.
    for (int x = 0; 2 * x < w; ++x) {
        const std::int64_t dx = 2 * x + 1 - W;
        if (dx * dx * H * H <= room) {
            span.first = x;
            span.last = w - 1 - x;
            break;
        }
    }
    return span;
}

ShapeRow CircleRow(int size, int row) {
    ShapeRow r = EllipseSpan(size, size, row);
    if (r.first > r.last) return r;
    // A pixel is fill when both vertical neighbours are inside too (the
    // horizontal neighbours are, except at the row's ends).
    const ShapeRow above = row > 0 ? EllipseSpan(size, size, row - 1) : ShapeRow{};
    const ShapeRow below = row + 1 < size ? EllipseSpan(size, size, row + 1) : ShapeRow{};
    // In row 1 of size 8, the span 1 .. 6 lies between 2 .. 5 above and 0 .. 7 below, so fill is 2
    // .. 5.
    r.fillFirst = std::max({r.first + 1, above.first, below.first});
    r.fillLast = std::min({r.last - 1, above.last, below.last});
    return r;
}

Rect DrawnRect(ShapeKind kind, const Rect& rect) {
    if (kind == ShapeKind::Rectangle) return rect;
    const int side = std::min(rect.width, rect.height);
    return {rect.left + (rect.width - side) / 2, rect.top + (rect.height - side) / 2, side, side};
}

OutlineRuns Outline(ShapeKind kind, const Rect& rect) {
    const Rect drawn = DrawnRect(kind, rect);
    if (drawn.width <= 0 || drawn.height <= 0) return {};
    return kind == ShapeKind::Circle ? CircleRuns(drawn) : RectangleRuns(drawn);
}

}  // namespace linkage::window
