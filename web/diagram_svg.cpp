#include "diagram_svg.h"

#include <string>
#include <vector>

#include "pedigree.h"
#include "pedigree_layout.h"
#include "shape_rows.h"

namespace linkage::web {

namespace {

using diagram::Rect;

/// A run of whole pixels.
struct Run {
    int x, y, width, height;
};

void AddRun(std::vector<Run>& runs, int x, int y, int width, int height) {
    if (width > 0 && height > 0) runs.push_back({x, y, width, height});
}

/// Path data for `runs` moved by (dx, dy), each run a closed subpath: the
/// first corner absolute, every later one relative to the one before (a
/// closed subpath leaves the pen at its start), which keeps the page short.
std::string PathData(const std::vector<Run>& runs, int dx = 0, int dy = 0) {
    std::string d;
    int x = 0, y = 0;
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const Run& r = runs[n];
        if (n == 0) {
            d += 'M' + std::to_string(r.x + dx) + ' ' + std::to_string(r.y + dy);
        } else {
            d += 'm' + std::to_string(r.x - x) + ' ' + std::to_string(r.y - y);
        }
        d += 'h' + std::to_string(r.width) + 'v' + std::to_string(r.height) + 'h' + std::to_string(-r.width) + 'z';
        x = r.x;
        y = r.y;
    }
    return d;
}

struct Paths {
    std::vector<Run> pen, fill;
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
    svg += "><path d=\"" + PathData(p.fill) + "\"/><path fill=\"#000\" d=\"" + PathData(p.pen) + "\"/></g>";
}

/// An outline alone; `fill` on the group would colour nothing.
void AddOutline(std::string& svg, const std::string& id, const Paths& p, bool visible) {
    svg += "<g id=\"" + id + "\" fill=\"#000\"";
    if (!visible) svg += " visibility=\"hidden\"";
    svg += "><path d=\"" + PathData(p.pen) + "\"/></g>";
}

/// An outline drawn once at the origin, in black, for <use> to place.
void AddPenDefinition(std::string& svg, const char* id, const Paths& p) {
    svg += std::string("<path id=\"") + id + "\" fill=\"#000\" d=\"" + PathData(p.pen) + "\"/>";
}

/// One placed copy of an outline definition, named.
void AddUse(std::string& svg, const std::string& id, const char* definition, const Rect& r, bool visible) {
    svg += "<use id=\"" + id + "\" href=\"#" + definition + "\" x=\"" + std::to_string(r.left) + "\" y=\"" +
           std::to_string(r.top) + "\"";
    if (!visible) svg += " visibility=\"hidden\"";
    svg += "/>";
}

/// A glyph's inside as a path of its own, named, whose `fill` is the
/// allele's colour. A press recolours about half the glyphs, and a plain
/// path is restyled several times faster than a <use> with its copy of the
/// shape.
void AddGlyphInside(std::string& svg, const std::string& id, const Paths& origin, const Rect& r) {
    svg += "<path id=\"" + id + "\" fill=\"" + kAlleleLowerColour + "\" d=\"" + PathData(origin.fill, r.left, r.top) +
           "\"/>";
}

void Append(std::vector<Run>& to, const std::vector<Run>& runs, int dx, int dy) {
    for (const Run& r : runs) to.push_back({r.x + dx, r.y + dy, r.width, r.height});
}

}  // namespace

std::string DiagramSvg() {
    using diagram::kGlyphSize;
    using diagram::kRingSize;
    std::string svg;
    svg.reserve(1 << 16);
    // Every ring is one outline, drawn once.
    svg += "<defs>";
    AddPenDefinition(svg, "pen-ring25", CirclePaths({0, 0, kRingSize, kRingSize}));
    svg += "</defs>";

    for (int g = 0; g <= 4; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            AddOutline(svg, diagram::GenerationBoxName(g, i), RectanglePaths(diagram::GenerationBoxRect(g, i)), true);
        }
    }
    // The glyphs' insides, then all their outlines as one path: outlines
    // and insides never overlap, so the pixels are those of each glyph
    // drawn whole in turn, with a few hundred fewer elements to load.
    const Paths circle = CirclePaths({0, 0, kGlyphSize, kGlyphSize});
    const Paths square = RectanglePaths({0, 0, kGlyphSize, kGlyphSize});
    std::vector<Run> outlines;
    for (int k = 0; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        for (int c = 0; c < diagram::kGlyphsPerBlock; ++c) {
            const auto code = static_cast<diagram::GlyphCode>(c);
            const Paths& shape = diagram::IsCircle(code) ? circle : square;
            const Rect r = diagram::GlyphRect(at.g, at.i, code);
            AddGlyphInside(svg, diagram::GlyphName(at.g, at.i, code), shape, r);
            Append(outlines, shape.pen, r.left, r.top);
        }
    }
    svg += "<path fill=\"#000\" d=\"" + PathData(outlines) + "\"/>";
    for (int k = 1; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        AddUse(svg, diagram::RingName(at.g, at.i), "pen-ring25", diagram::RingRect(at.g, at.i), false);
    }
    // Last, so that it covers every box, glyph and ring.
    AddFilled(svg, "hideped", RectanglePaths(diagram::kCoverRect), kFaceColour, false);
    return svg;
}

std::string PanelBevelSvg() {
    constexpr int kWidth = 801, kHeight = 289;
    std::vector<Run> light, dark;
    AddRun(light, 0, 0, kWidth, 1);
    AddRun(light, 0, 1, 1, kHeight - 1);
    AddRun(dark, 0, kHeight - 1, kWidth, 1);
    AddRun(dark, kWidth - 1, 0, 1, kHeight - 1);
    return std::string("<path fill=\"") + kBevelLightColour + "\" d=\"" + PathData(light) + "\"/><path fill=\"" +
           kBevelDarkColour + "\" d=\"" + PathData(dark) + "\"/>";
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
