/*
 * Computes positions and names for the diagram's boxes, glyphs and rings from constants alone,
 * with no stored state. Positions build on one another: CellWidth sizes the generation boxes,
 * BlockOrigin places a block inside its box, and GlyphRect and RingRect offset from that block.
 * PedigreePictureRect runs through all of them to find the bounds.
 */
#include "pedigree_layout.h"

#include <algorithm>
#include <array>

namespace linkage::window {

namespace {

constexpr int kDiagramLeft = 16;
constexpr int kDiagramTop = 48;
// 768 is 3 * 256, so it halves evenly down to 24 in generation 5 and CellWidth drops no remainder.
constexpr int kDiagramWidth = 768;
constexpr int kRowHeight = 32;

/// Width of one individual's share of the diagram in generation g.
constexpr int CellWidth(int g) { return kDiagramWidth >> g; }

/// Shape number of the first box of each generation 0..4.
constexpr std::array<int, 5> kFirstBoxNumber = {15, 13, 9, 1, 16};

/// The rings that do not follow "five pixels up and left of the block".
struct RingPlacement {
    int g, i, left, top;
};
static constexpr std::array<RingPlacement, 9> kPlacedRings = {{
    {1, 2, 571, 84},
    {2, 1, 99, 116},
    {4, 16, 748, 179},
    {5, 1, 12, 211},
    {5, 3, 60, 243},
    {5, 15, 347, 244},
    {5, 23, 540, 243},
    {5, 24, 571, 244},
    {5, 26, 619, 212},
}};

constexpr const char* CodeSuffix(GlyphCode code) {
    switch (code) {
        case GlyphCode::d1: return "d1";
        case GlyphCode::m1: return "m1";
        case GlyphCode::d2: return "d2";
        case GlyphCode::m2: return "m2";
    }
    return "";
}

}  // namespace

Rect GenerationBoxRect(int g, int i) {
    // Rows are 32 apart and a box is 65 tall, so it also frames the next generation's row;
    // generation 4 needs 32 more because its daughters use two rows, at y = 216 and 248.
    const int height = g == 4 ? 97 : 65;
    return {kDiagramLeft + CellWidth(g) * (i - 1), kDiagramTop + kRowHeight * g, CellWidth(g) + 1, height};
}

std::string GenerationBoxName(int g, int i) {
    return "Shape" + std::to_string(kFirstBoxNumber[static_cast<std::size_t>(g)] + i - 1);
}

Point BlockOrigin(int g, int i) {
    if (g == 5) {
        // Sisters share a row inside their mother's box; successive pairs
        // alternate between an upper and a lower row.
        const int p = (i - 1) / 2;
        const int s = (i - 1) % 2;
        // A pair is 48 apart, the width of a generation 4 cell: i = 4 has p = 1 and s = 1, so x =
        // 16 + 48 + 32 = 96 and y = 248.
        return {kDiagramLeft + 48 * p + 32 * s, p % 2 == 0 ? 216 : 248};
    }
    const Rect box = GenerationBoxRect(g, i);
    // Centred across the box, except generation 1, which sits 8 pixels left.
    const int x = box.left + CellWidth(g + 1) - 8 - (g == 1 ? 8 : 0);
    return {x, box.top + 8};
}

Rect GlyphRect(int g, int i, GlyphCode code) {
    const Point block = BlockOrigin(g, i);
    const bool secondChromosome = code == GlyphCode::d2 || code == GlyphCode::m2;
    const bool markerLocus = code == GlyphCode::m1 || code == GlyphCode::m2;
    return {block.x + (secondChromosome ? kGlyphSize : 0), block.y + (markerLocus ? kGlyphSize : 0), kGlyphSize,
            kGlyphSize};
}

std::string GlyphName(int g, int i, GlyphCode code) {
    if (g == 0) return std::string("g0_") + CodeSuffix(code);
    std::string name = "g";
    name.append(std::to_string(g)).append("_").append(std::to_string(i)).append("_").append(CodeSuffix(code));
    return name;
}

Rect RingRect(int g, int i) {
    // The table takes precedence over the rule: ring (1, 2) would follow its block at (576, 88) to
    // (571, 83), but is placed at (571, 84).
    for (const RingPlacement& placed : kPlacedRings) {
        if (placed.g == g && placed.i == i) return {placed.left, placed.top, kRingSize, kRingSize};
    }
    const Point block = BlockOrigin(g, i);
    return {block.x - 5, block.y - 5, kRingSize, kRingSize};
}

std::string RingName(int g, int i) {
    std::string name = "r";
    name.append(std::to_string(g)).append("_").append(std::to_string(i));
    return name;
}

Rect PedigreePictureRect() {
    // Starting from the cover, not from zeros, keeps the panel's origin out of the bounds; right
    // and bottom are exclusive.
    int left = kCoverRect.left, top = kCoverRect.top;
    int right = left + kCoverRect.width, bottom = top + kCoverRect.height;
    const auto add = [&](const Rect& r) {
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.left + r.width);
        bottom = std::max(bottom, r.top + r.height);
    };
    for (int g = 0; g <= 5; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            if (g <= 4) add(GenerationBoxRect(g, i));
            for (int c = 0; c < kGlyphsPerBlock; ++c) add(GlyphRect(g, i, static_cast<GlyphCode>(c)));
            if (g >= 1) add(RingRect(g, i));
        }
    }
    // The shapes span 12 to 788 across, set by rings (5, 1) and (5, 32), and 48 to 273 down, so
    // the result is {8, 44, 784, 233}.
    return {left - kPictureMargin, top - kPictureMargin, right - left + 2 * kPictureMargin,
            bottom - top + 2 * kPictureMargin};
}

}  // namespace linkage::window
