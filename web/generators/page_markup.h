// The page's fixed parts, worked out when the page is built and drawn into
// its HTML file: the window description that the page's markup is written
// from, and the SVG of the diagram, Panel1's bevel and the legend. None of
// it is in the module the page loads.
#pragma once

#include <string>

namespace linkage::web {

/// Both windows as JSON: {"forms":[{"name","caption","left","top","width",
/// "height","controls":[...]}, ...],"diagramAccessibleName":...,
/// "editBoxCapacity":...}, the last the characters every edit box holds. Each
/// control has its name, kind ("panel", "groupBox", "pushButton", "label",
/// "editBox", "checkBox", "memo", "shape"), parent, left, top, width,
/// height, caption, font ("window", "group", "result", "superscript"),
/// fontSize, colour ("#rrggbb"), tabOrder, labelFor, shape ("rectangle",
/// "square", "circle") and accessibleName, in the description's order.
std::string WindowDescriptionJson();

/// The page's fixed markup as JSON: {"description": WindowDescriptionJson,
/// "diagram": the diagram's SVG (all 346 shapes with their names as ids, in
/// painting order), "bevel": Panel1's bevel, "legend": the legend's glyphs,
/// "instructions": the 46 instruction lines, "sessionTexts": the
/// session link's and the exercise's headings, notes, labels and captions,
/// "look": {"css": PageLookCss, "titleBarHeight", "frameWidth"} in pixels}.
std::string PageMarkup();

}  // namespace linkage::web
