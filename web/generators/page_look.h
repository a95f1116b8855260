// The windows' look for the page: the colours, font family and sizes of
// window_look.h as CSS custom properties, which the page's styles and the
// diagram's SVG use instead of values of their own, so that high contrast
// and forced colours turn the face, the cover and the bevel together.
#pragma once

#include <string>

namespace linkage::web {

/// A style sheet that sets, on the document's root, --face, --light,
/// --dark, --frame, --title-bar, --title-text, --text and --result (colours
/// as "#rrggbb"), --font-family (the design family, then fallbacks), and
/// --title-bar-height, --frame-width, --bevel-width and --check-gap (in
/// px): the standard look, the high-contrast look under html.high-contrast,
/// and the system's colours where forced colours are active. Cannot fail.
std::string PageLookCss();

}  // namespace linkage::web
