#include "page_look.h"

#include "window_look.h"

namespace linkage::web {

namespace {

using window::HexColour;
using window::WindowLook;

std::string Colours(const WindowLook& look) {
    return "--face:" + HexColour(look.face) + ";--light:" + HexColour(look.bevelLight) +
           ";--dark:" + HexColour(look.bevelDark) + ";--frame:" + HexColour(look.frame) +
           ";--title-bar:" + HexColour(look.titleBar) + ";--title-text:" + HexColour(look.titleText) +
           ";--text:" + HexColour(look.text) + ";--result:" + HexColour(look.result);
}

std::string Pixels(int value) { return std::to_string(value) + "px"; }

}  // namespace

std::string PageLookCss() {
    std::string css = ":root{" + Colours(window::kStandardLook);
    // Where the design family is missing, a font of about its metrics.
    css += ";--font-family:\"" LINKAGE_FONT_FAMILY "\",Arial,sans-serif";
    css += ";--title-bar-height:" + Pixels(window::kTitleBarHeight) + ";--frame-width:" +
           Pixels(window::kFrameWidth) + ";--bevel-width:" + Pixels(window::kBevelWidth) +
           ";--check-gap:" + Pixels(window::kCheckBoxGap) + "}\n";
    css += "html.high-contrast{" + Colours(window::kHighContrastLook) + "}\n";
    // The diagram keeps its own colours under forced colours (the page
    // says so), so its face and bevel are given the system's here; the
    // selector outweighs the high-contrast one, which the system's
    // colours replace.
    css += "@media (forced-colors:active){html:root,html.high-contrast{--face:Canvas;--light:Canvas;--dark:CanvasText}}\n";
    return css;
}

}  // namespace linkage::web
