// The pedigree diagram as SVG markup, drawn from the shared diagram library
// pixel row by pixel row, so that at one CSS pixel per design pixel the page
// shows exactly the desktop window's pixels.
#pragma once

#include <string>

namespace linkage::web {

inline constexpr const char* kAlleleUpperColour = "#ff0000";
inline constexpr const char* kAlleleLowerColour = "#ffffff";
/// The window's face colour, under the diagram and on the cover.
inline constexpr const char* kFaceColour = "#efefef";

/// The 346 diagram shapes of Panel1 in painting order (generation boxes,
/// glyphs, rings, cover), in Panel1's coordinates. Each shape is an element
/// whose id is its name: a glyph is a <g> whose `fill` is its colour (white
/// at start), a ring or the cover a <g> with `visibility` hidden at start.
/// Outlines and fills are runs of whole pixels (crisp edges); no element
/// relies on antialiasing.
std::string DiagramSvg();

}  // namespace linkage::web
