#include "diagram_svg.h"

#include "pedigree.h"
#include "pedigree_layout.h"
#include "shape_rows.h"

namespace linkage::web {

namespace {

using diagram::Rect;

/// A run of whole pixels as a closed path.
void AddRun(std::string& path, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    path += 'M' + std::to_string(x) + ' ' + std::to_string(y) + 'h' + std::to_string(width) + 'v' +
            std::to_string(height) + 'h' + std::to_string(-width) + 'z';
}

struct Paths {
    std::string pen, fill;
};

/// The black 1-pixel outline of a rectangle and the area inside it.
Paths RectanglePaths(const Rect& r) {
    Paths p;
    AddRun(p.pen, r.left, r.top, r.width, 1);
    if (r.height > 1) AddRun(p.pen, r.left, r.top + r.height - 1, r.width, 1);
    if (r.height > 2) {
        AddRun(p.pen, r.left, r.top + 1, 1, r.height - 2);
        if (r.width > 1) AddRun(p.pen, r.left + r.width - 1, r.top + 1, 1, r.height - 2);
        AddRun(p.fill, r.left + 1, r.top + 1, r.width - 2, r.height - 2);
    }
    return p;
}

/// A circle filling the square `r`, row by row from the shared pixel rows.
Paths CirclePaths(const Rect& r) {
    Paths p;
    for (int row = 0; row < r.width; ++row) {
        const diagram::ShapeRow s = diagram::CircleRow(r.width, row);
        if (s.first > s.last) continue;
        const int y = r.top + row;
        if (s.fillFirst > s.fillLast) {
            AddRun(p.pen, r.left + s.first, y, s.last - s.first + 1, 1);
            continue;
        }
        AddRun(p.pen, r.left + s.first, y, s.fillFirst - s.first, 1);
        AddRun(p.pen, r.left + s.fillLast + 1, y, s.last - s.fillLast, 1);
        AddRun(p.fill, r.left + s.fillFirst, y, s.fillLast - s.fillFirst + 1, 1);
    }
    return p;
}

/// A shape with a fill: the group's `fill` colours the inside, the pen stays black.
void AddFilled(std::string& svg, const std::string& id, const Paths& p, const char* colour, bool visible) {
    svg += "<g id=\"" + id + "\" fill=\"" + colour + "\"";
    if (!visible) svg += " visibility=\"hidden\"";
    svg += "><path d=\"" + p.fill + "\"/><path fill=\"#000\" d=\"" + p.pen + "\"/></g>";
}

/// An outline alone; `fill` on the group would colour nothing.
void AddOutline(std::string& svg, const std::string& id, const Paths& p, bool visible) {
    svg += "<g id=\"" + id + "\" fill=\"#000\"";
    if (!visible) svg += " visibility=\"hidden\"";
    svg += "><path d=\"" + p.pen + "\"/></g>";
}

/// A shape drawn once at the origin, for <use> to place: the fill path takes
/// the colour of the <use> that shows it, the pen stays black.
void AddDefinition(std::string& svg, const char* id, const Paths& p) {
    svg += std::string("<g id=\"") + id + "\">";
    if (!p.fill.empty()) svg += "<path d=\"" + p.fill + "\"/>";
    svg += "<path fill=\"#000\" d=\"" + p.pen + "\"/></g>";
}

/// One placed copy of a definition, named, with its colour or visibility.
void AddUse(std::string& svg, const std::string& id, const char* definition, const Rect& r, const char* fill,
            bool visible) {
    svg += "<use id=\"" + id + "\" href=\"#" + definition + "\" x=\"" + std::to_string(r.left) + "\" y=\"" +
           std::to_string(r.top) + "\"";
    if (fill) svg += std::string(" fill=\"") + fill + "\"";
    if (!visible) svg += " visibility=\"hidden\"";
    svg += "/>";
}

}  // namespace

std::string DiagramSvg() {
    using diagram::kGlyphSize;
    using diagram::kRingSize;
    std::string svg;
    svg.reserve(1 << 16);
    // Every glyph and ring is one of three shapes; each is drawn once.
    svg += "<defs>";
    AddDefinition(svg, "shape-circle8", CirclePaths({0, 0, kGlyphSize, kGlyphSize}));
    AddDefinition(svg, "shape-square8", RectanglePaths({0, 0, kGlyphSize, kGlyphSize}));
    Paths ring = CirclePaths({0, 0, kRingSize, kRingSize});
    ring.fill.clear();  // outline alone
    AddDefinition(svg, "shape-ring25", ring);
    svg += "</defs>";

    for (int g = 0; g <= 4; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            AddOutline(svg, diagram::GenerationBoxName(g, i), RectanglePaths(diagram::GenerationBoxRect(g, i)), true);
        }
    }
    for (int k = 0; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        for (int c = 0; c < diagram::kGlyphsPerBlock; ++c) {
            const auto code = static_cast<diagram::GlyphCode>(c);
            AddUse(svg, diagram::GlyphName(at.g, at.i, code), diagram::IsCircle(code) ? "shape-circle8" : "shape-square8",
                   diagram::GlyphRect(at.g, at.i, code), kAlleleLowerColour, true);
        }
    }
    for (int k = 1; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        AddUse(svg, diagram::RingName(at.g, at.i), "shape-ring25", diagram::RingRect(at.g, at.i), nullptr, false);
    }
    // Last, so that it covers every box, glyph and ring.
    AddFilled(svg, "hideped", RectanglePaths(diagram::kCoverRect), kFaceColour, false);
    return svg;
}

std::string PanelBevelSvg() {
    constexpr int kWidth = 801, kHeight = 289;
    std::string light, dark;
    AddRun(light, 0, 0, kWidth, 1);
    AddRun(light, 0, 1, 1, kHeight - 1);
    AddRun(dark, 0, kHeight - 1, kWidth, 1);
    AddRun(dark, kWidth - 1, 0, 1, kHeight - 1);
    return std::string("<path fill=\"") + kBevelLightColour + "\" d=\"" + light + "\"/><path fill=\"" +
           kBevelDarkColour + "\" d=\"" + dark + "\"/>";
}

std::string LegendSvg() {
    std::string svg;
    AddFilled(svg, "Shape32", RectanglePaths({176, 23, 8, 8}), kAlleleUpperColour, true);
    AddFilled(svg, "Shape33", RectanglePaths({238, 24, 8, 8}), kAlleleLowerColour, true);
    AddFilled(svg, "Shape34", CirclePaths({134, 83, 8, 8}), kAlleleLowerColour, true);
    AddFilled(svg, "Shape35", CirclePaths({134, 51, 8, 8}), kAlleleUpperColour, true);
    return svg;
}

}  // namespace linkage::web
