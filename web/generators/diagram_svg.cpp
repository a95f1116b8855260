#include "diagram_svg.h"

#include <string>
#include <vector>

#include "pedigree.h"
#include "pedigree_layout.h"
#include "shape_rows.h"
#include "window_controls.h"
#include "window_look.h"

namespace linkage::web {

namespace {

using window::OutlineRuns;
using window::PixelRun;
using window::Rect;
using window::ShapeKind;

/// Path data for `runs` moved by (dx, dy), each run a closed subpath: the
/// first corner absolute, every later one relative to the one before (a
/// closed subpath leaves the pen at its start), which keeps the page short.
std::string PathData(const std::vector<PixelRun>& runs, int dx = 0, int dy = 0) {
    std::string d;
    int x = 0, y = 0;
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const PixelRun& r = runs[n];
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

/// A shape with a fill: the group's `fill` colours the inside, the pen stays
/// black; `className`, when not empty, lets a style sheet colour it instead.
void AddFilled(std::string& svg, const std::string& id, const OutlineRuns& p, const std::string& colour, bool visible,
               const char* className = "") {
    svg += "<g id=\"" + id + "\"";
    if (*className != '\0') svg += std::string(" class=\"") + className + "\"";
    svg += " fill=\"" + colour + "\"";
    if (!visible) svg += " visibility=\"hidden\"";
    svg += "><path d=\"" + PathData(p.fill) + "\"/><path fill=\"#000\" d=\"" + PathData(p.pen) + "\"/></g>";
}

/// An outline alone; `fill` on the group would colour nothing.
void AddOutline(std::string& svg, const std::string& id, const OutlineRuns& p, bool visible) {
    svg += "<g id=\"" + id + "\" fill=\"#000\"";
    if (!visible) svg += " visibility=\"hidden\"";
    svg += "><path d=\"" + PathData(p.pen) + "\"/></g>";
}

/// An outline drawn once at the origin for <use> to place. It has no colour
/// of its own: each copy takes the colour of the group around the <use>s,
/// which a style sheet can reach (the copies inside a <use> lie beyond the
/// page's selectors).
void AddPenDefinition(std::string& svg, const char* id, const OutlineRuns& p) {
    svg += std::string("<path id=\"") + id + "\" d=\"" + PathData(p.pen) + "\"/>";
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
void AddGlyphInside(std::string& svg, const std::string& id, const OutlineRuns& origin, const Rect& r) {
    svg += "<path id=\"" + id + "\" fill=\"" + window::HexColour(window::AlleleColour(0)) + "\" d=\"" +
           PathData(origin.fill, r.left, r.top) + "\"/>";
}

void Append(std::vector<PixelRun>& to, const std::vector<PixelRun>& runs, int dx, int dy) {
    for (const PixelRun& r : runs) to.push_back({r.x + dx, r.y + dy, r.width, r.height});
}

}  // namespace

std::string DiagramSvg() {
    using window::kGlyphSize;
    using window::kRingSize;
    std::string svg;
    svg.reserve(1 << 16);
    // Every ring is one outline, drawn once.
    svg += "<defs>";
    AddPenDefinition(svg, "pen-ring25", window::Outline(ShapeKind::Circle, {0, 0, kRingSize, kRingSize}));
    svg += "</defs>";

    for (int g = 0; g <= 4; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            AddOutline(svg, window::GenerationBoxName(g, i),
                       window::Outline(ShapeKind::Rectangle, window::GenerationBoxRect(g, i)), true);
        }
    }
    // The glyphs' insides, then all their outlines as one path: outlines
    // and insides never overlap, so the pixels are those of each glyph
    // drawn whole in turn, with a few hundred fewer elements to load.
    const OutlineRuns circle = window::Outline(ShapeKind::Circle, {0, 0, kGlyphSize, kGlyphSize});
    const OutlineRuns square = window::Outline(ShapeKind::Square, {0, 0, kGlyphSize, kGlyphSize});
    std::vector<PixelRun> outlines;
    for (int k = 0; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        for (int c = 0; c < window::kGlyphsPerBlock; ++c) {
            const auto code = static_cast<window::GlyphCode>(c);
            const OutlineRuns& shape = window::IsCircle(code) ? circle : square;
            const Rect r = window::GlyphRect(at.g, at.i, code);
            AddGlyphInside(svg, window::GlyphName(at.g, at.i, code), shape, r);
            Append(outlines, shape.pen, r.left, r.top);
        }
    }
    svg += "<path fill=\"#000\" d=\"" + PathData(outlines) + "\"/>";
    svg += "<g fill=\"#000\">";
    for (int k = 1; k < kIndividuals; ++k) {
        const GenPos at = GenerationPosition(k);
        AddUse(svg, window::RingName(at.g, at.i), "pen-ring25", window::RingRect(at.g, at.i), false);
    }
    svg += "</g>";
    // Last, so that it covers every box, glyph and ring.
    AddFilled(svg, "hideped", window::Outline(ShapeKind::Rectangle, window::kCoverRect),
              window::HexColour(window::kStandardLook.face), false, "face");
    return svg;
}

std::string PanelBevelSvg() {
    constexpr window::Rect panel = window::MainControl("Panel1").rect;
    constexpr int kWidth = panel.width, kHeight = panel.height, kBevel = window::kBevelWidth;
    const std::vector<PixelRun> light = {{0, 0, kWidth, kBevel}, {0, kBevel, kBevel, kHeight - kBevel}};
    const std::vector<PixelRun> dark = {{0, kHeight - kBevel, kWidth, kBevel},
                                        {kWidth - kBevel, 0, kBevel, kHeight - kBevel}};
    const window::WindowLook& look = window::kStandardLook;
    return "<path class=\"bevel-light\" fill=\"" + window::HexColour(look.bevelLight) + "\" d=\"" + PathData(light) +
           "\"/><path class=\"bevel-dark\" fill=\"" + window::HexColour(look.bevelDark) + "\" d=\"" + PathData(dark) +
           "\"/>";
}

std::string LegendSvg() {
    std::string svg;
    for (const window::Control& control : window::kMainWindowControls) {
        if (control.kind != window::ControlKind::Shape) continue;
        AddFilled(svg, std::string(control.name), window::Outline(control.shape, control.rect),
                  window::HexColour(control.colour), true);
    }
    return svg;
}

}  // namespace linkage::web
