// The pedigree diagram as SVG markup, drawn from the window description's
// pen and fill runs, so that at one CSS pixel per design pixel the page
// shows exactly the desktop window's pixels.
#pragma once

#include <string>

namespace linkage::web {

/// The 346 diagram shapes of Panel1 in painting order (generation boxes,
/// glyphs, rings, cover), in Panel1's coordinates, after a <defs> with the
/// ring's outline that the rings place by <use>. Each shape is an element
/// whose id is its name: a glyph is the path of its inside, whose `fill` is
/// its colour (white at start), and the glyphs' outlines follow them as one
/// unnamed path; a ring and the cover have `visibility` hidden at start.
/// Outlines and fills are runs of whole pixels (crisp edges); no element
/// relies on antialiasing. The cover's fill is the standard face colour,
/// and its class "face" lets the page's style give it the face of the look
/// shown.
std::string DiagramSvg();

/// Panel1's raised 1-pixel bevel around its 801 x 289 pixels: light along
/// the top and left, dark along the bottom and right, the dark corners last;
/// in the standard look's colours, with the classes "bevel-light" and
/// "bevel-dark" by which the page's style turns them with the look.
std::string PanelBevelSvg();

/// The LD table's legend glyphs (the main window's shape controls) in the
/// group's coordinates, in the description's order.
std::string LegendSvg();

}  // namespace linkage::web
