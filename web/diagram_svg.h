// The pedigree diagram as SVG markup, drawn from the window description's
// pen and fill runs, so that at one CSS pixel per design pixel the page
// shows exactly the desktop window's pixels.
#pragma once

#include <string>

namespace linkage::web {

/// The window's face colour, under the diagram and on the cover.
inline constexpr const char* kFaceColour = "#efefef";
inline constexpr const char* kBevelLightColour = "#ffffff";
inline constexpr const char* kBevelDarkColour = "#9f9f9f";

/// The 346 diagram shapes of Panel1 in painting order (generation boxes,
/// glyphs, rings, cover), in Panel1's coordinates, after a <defs> with the
/// ring's outline that the rings place by <use>. Each shape is an element
/// whose id is its name: a glyph is the path of its inside, whose `fill` is
/// its colour (white at start), and the glyphs' outlines follow them as one
/// unnamed path; a ring and the cover have `visibility` hidden at start.
/// Outlines and fills are runs of whole pixels (crisp edges); no element
/// relies on antialiasing.
std::string DiagramSvg();

/// Panel1's raised 1-pixel bevel around its 801 x 289 pixels: light along
/// the top and left, dark along the bottom and right, the dark corners last.
std::string PanelBevelSvg();

/// The LD table's legend glyphs (the main window's shape controls) in the
/// group's coordinates, in the description's order.
std::string LegendSvg();

}  // namespace linkage::web
