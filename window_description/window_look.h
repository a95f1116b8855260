// The windows' look beyond their controls' places and texts: the colours
// the desktop's style paints (its face, the panel's bevel, the frame and
// the title bar the page draws for itself), the high-contrast look that
// both editions turn to, and the few sizes that are not a control's
// rectangle. The desktop takes the standard look from its style and the
// high-contrast red from here; the page is given all of it when it is
// built, as CSS custom properties, so its markup, styles and diagram name
// no colour of their own.
#pragma once

#include "window_controls.h"

namespace linkage::window {

/// One look's colours.
struct WindowLook {
    /// The window's face: behind every control, under the diagram and on
    /// the ancestor cover.
    Rgb face;
    /// The panel's raised bevel and the groups' etched frames.
    Rgb bevelLight, bevelDark;
    /// The 1-pixel frame round each of the page's windows.
    Rgb frame;
    /// The page's title bars.
    Rgb titleBar, titleText;
    /// Window text, and the red of RF and the chi-square.
    Rgb text, result;
};

/// The designed look: the face and bevel of the desktop's style (Fusion's
/// standard palette), the results in pure red.
inline constexpr WindowLook kStandardLook{
    .face = {0xef, 0xef, 0xef}, .bevelLight = {0xff, 0xff, 0xff}, .bevelDark = {0x9f, 0x9f, 0x9f},
    .frame = {0x6f, 0x6f, 0x6f}, .titleBar = {0x3c, 0x5a, 0x78}, .titleText = {0xff, 0xff, 0xff},
    .text = kWindowText, .result = kRed};

/// High contrast: black text and edges on white, and the results in a red
/// dark enough for 7.6:1 on white (the design's red has 4.0:1).
inline constexpr WindowLook kHighContrastLook{
    .face = kWhite, .bevelLight = kWhite, .bevelDark = {0, 0, 0},
    .frame = {0, 0, 0}, .titleBar = {0, 0, 0}, .titleText = kWhite,
    .text = kWindowText, .result = {0xa0, 0x00, 0x00}};

/// Height in pixels of the page's title bars, and its windows' frames.
inline constexpr int kTitleBarHeight = 22;
inline constexpr int kFrameWidth = 1;
/// Width in pixels of Panel1's raised bevel.
inline constexpr int kBevelWidth = 1;
/// Gap in pixels between a check box's square and its caption.
inline constexpr int kCheckBoxGap = 3;

}  // namespace linkage::window
