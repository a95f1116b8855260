// The program's icon as pixels, drawn from its SVG at build time (see
// render_icon.cpp and ui/CMakeLists.txt).
#pragma once

#include <span>

namespace linkage::ui {

struct IconImage {
    int size;                    // width and height in pixels
    const unsigned int* pixels;  // size * size premultiplied ARGB words, row by row
};

/// Every size the icon is drawn at, smallest first. Cannot fail.
std::span<const IconImage> ProgramIconImages();

}  // namespace linkage::ui
