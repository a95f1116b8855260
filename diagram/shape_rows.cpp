#include "shape_rows.h"

#include <algorithm>
#include <cstdint>

namespace linkage::diagram {

ShapeRow EllipseSpan(int w, int h, int row) {
    // Pixel centre (x + 1/2, y + 1/2) against the ellipse with centre
    // (w/2, h/2) and radii w/2, h/2, scaled by 2wh to stay in integers:
    // (2x + 1 - w)^2 h^2 + (2y + 1 - h)^2 w^2 <= w^2 h^2.
    const std::int64_t W = w, H = h;
    const std::int64_t dy = 2 * row + 1 - H;
    const std::int64_t room = W * W * H * H - dy * dy * W * W;
    ShapeRow span;
    if (room < 0) return span;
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
    r.fillFirst = std::max({r.first + 1, above.first, below.first});
    r.fillLast = std::min({r.last - 1, above.last, below.last});
    return r;
}

}  // namespace linkage::diagram
