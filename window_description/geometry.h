// Points and rectangles in design pixels (96 per inch), measured from the
// top-left corner of a parent's client area.
#pragma once

namespace linkage::window {

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// A shape of width w covers the pixels left .. left + w - 1.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace linkage::window
