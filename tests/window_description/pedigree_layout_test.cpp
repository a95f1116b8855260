/*
 * Checks the pedigree diagram's geometry in pixels, first on hand-picked cases and then for the
 * whole tree against a separate reference layout. An individual is addressed by generation g, 0 to
 * 5, and number i, 1 to 2^g; boxes exist for generations 0 to 4 and rings for 1 to 5, and the
 * loops keep to those ranges. The last test gathers the shapes to show that the picture rectangle
 * encloses them tightly.
 */
#include "pedigree_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "designed_layout.h"
#include "window_controls.h"

namespace {

using linkage::window::GlyphCode;
using linkage::window::Point;
using linkage::window::Rect;
namespace d = linkage::window;

namespace designed = linkage::reference;

Rect Designed(const designed::DesignedRect& r) { return {r.left, r.top, r.width, r.height}; }

std::string Show(const Rect& r) {
    std::ostringstream out;
    out << r.left << "," << r.top << " " << r.width << "x" << r.height;
    return out.str();
}

struct BoxCase {
    int g, i;
    const char* name;
    Rect rect;
};
// Neighbours share one pixel line: box (1, 1) covers columns 16 to 16 + 385 - 1 = 400, where box
// (1, 2) begins. The numbers in the names run through generation 3 first (1 to 8), then 2, 1 and 0
// (up to 15), then 4 (16 to 31).
static constexpr BoxCase kBoxes[] = {
    {0, 1, "Shape15", {16, 48, 769, 65}},   {1, 1, "Shape13", {16, 80, 385, 65}},
    {1, 2, "Shape14", {400, 80, 385, 65}},  {2, 1, "Shape9", {16, 112, 193, 65}},
    {2, 4, "Shape12", {592, 112, 193, 65}}, {3, 1, "Shape1", {16, 144, 97, 65}},
    {3, 8, "Shape8", {688, 144, 97, 65}},   {4, 1, "Shape16", {16, 176, 49, 97}},
    {4, 16, "Shape31", {736, 176, 49, 97}},
};

TEST(PedigreeLayout, GenerationBoxesHaveTheirNumberedNamesAndShareEdges) {
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(testing::Message() << "box (" << c.g << ", " << c.i << ")");
        EXPECT_EQ(d::GenerationBoxName(c.g, c.i), c.name);
        EXPECT_EQ(d::GenerationBoxRect(c.g, c.i), c.rect) << Show(d::GenerationBoxRect(c.g, c.i));
    }
    std::set<std::string> names;
    for (int g = 0; g <= 4; ++g) {
        for (int i = 1; i <= (1 << g); ++i) names.insert(d::GenerationBoxName(g, i));
    }
    // A set drops duplicates, so 1 + 2 + 4 + 8 + 16 = 31 names means that no two boxes share one.
    EXPECT_EQ(names.size(), 31u);
    EXPECT_TRUE(names.count("Shape1") && names.count("Shape31"));
}

struct BlockCase {
    int g, i;
    Point origin;
};
// Tops follow 56 + 32 * g down to generation 4, so 184 there. Generation 5 alternates by pairs:
// numbers 1 and 2 lie at 216, 3 and 4 at 248.
static constexpr BlockCase kBlocks[] = {
    {0, 1, {392, 56}}, {1, 1, {192, 88}},  {1, 2, {576, 88}}, {2, 1, {104, 120}},  {2, 4, {680, 120}},
    {3, 1, {56, 152}}, {3, 8, {728, 152}}, {4, 1, {32, 184}}, {4, 16, {752, 184}}, {5, 1, {16, 216}},
    {5, 2, {48, 216}}, {5, 3, {64, 248}},  {5, 4, {96, 248}}, {5, 31, {736, 248}}, {5, 32, {768, 248}},
};

TEST(PedigreeLayout, BlockOriginsFollowTheGenerationRows) {
    for (const BlockCase& c : kBlocks) {
        const Point p = d::BlockOrigin(c.g, c.i);
        EXPECT_EQ(p, c.origin) << "block (" << c.g << ", " << c.i << ") at " << p.x << "," << p.y;
    }
}

TEST(PedigreeLayout, GlyphsAreTheFourQuartersOfTheirBlockWithTheirNames) {
    struct GlyphCase {
        int g, i;
        GlyphCode code;
        const char* name;
        Rect rect;
    };
    // Glyphs are 8 pixels square, d above m and 1 left of 2: m2 of block (5, 32), whose origin is
    // (768, 248), starts at (776, 256). The founder's names carry no number after g0.
    static constexpr GlyphCase kGlyphs[] = {
        {0, 1, GlyphCode::d1, "g0_d1", {392, 56, 8, 8}},      {0, 1, GlyphCode::m2, "g0_m2", {400, 64, 8, 8}},
        {3, 5, GlyphCode::m1, "g3_5_m1", {440, 160, 8, 8}},   {1, 2, GlyphCode::d2, "g1_2_d2", {584, 88, 8, 8}},
        {5, 32, GlyphCode::m2, "g5_32_m2", {776, 256, 8, 8}},
    };
    for (const GlyphCase& c : kGlyphs) {
        EXPECT_EQ(d::GlyphName(c.g, c.i, c.code), c.name);
        EXPECT_EQ(d::GlyphRect(c.g, c.i, c.code), c.rect) << c.name << " at " << Show(d::GlyphRect(c.g, c.i, c.code));
    }
    EXPECT_TRUE(d::IsCircle(GlyphCode::d1) && d::IsCircle(GlyphCode::d2));
    EXPECT_FALSE(d::IsCircle(GlyphCode::m1) || d::IsCircle(GlyphCode::m2));
}

TEST(PedigreeLayout, RingsSitFivePixelsUpAndLeftExceptTheNinePlacedByHand) {
    struct RingCase {
        int g, i;
        const char* name;
        int left, top;
    };
    // The rule gives (576 - 5, 88 - 5) = (571, 83) for ring (1, 2), yet its top is 84; each ring
    // placed by hand is one pixel off in one direction like this. Rings (1, 1), (5, 2) and (5, 32)
    // follow the rule.
    static constexpr RingCase kRings[] = {
        {1, 1, "r1_1", 187, 83},    {1, 2, "r1_2", 571, 84},    {2, 1, "r2_1", 99, 116},    {4, 16, "r4_16", 748, 179},
        {5, 1, "r5_1", 12, 211},    {5, 2, "r5_2", 43, 211},    {5, 3, "r5_3", 60, 243},    {5, 15, "r5_15", 347, 244},
        {5, 23, "r5_23", 540, 243}, {5, 24, "r5_24", 571, 244}, {5, 26, "r5_26", 619, 212}, {5, 32, "r5_32", 763, 243},
    };
    for (const RingCase& c : kRings) {
        EXPECT_EQ(d::RingName(c.g, c.i), c.name);
        // The parentheses keep the macro from splitting the braced Rect at its commas.
        EXPECT_EQ(d::RingRect(c.g, c.i), (Rect{c.left, c.top, 25, 25}))
            << c.name << " at " << Show(d::RingRect(c.g, c.i));
    }
}

TEST(PedigreeLayout, CoverSpansGenerationsZeroToFourAndItsButtonNamesTheNextPress) {
    // The cover ends at 48 + 161 = 209, below the generation 4 glyphs, which end at 200, and above
    // the generation 5 glyphs, which begin at 216.
    EXPECT_EQ(d::kCoverRect, (Rect{16, 48, 769, 161}));
    EXPECT_STREQ(d::CoverButtonCaption(true), "Show ancestors");
    EXPECT_STREQ(d::CoverButtonCaption(false), "Hide ancestors");
}

/// The whole diagram against the designed layout written out for the tests.
TEST(PedigreeLayout, EveryDiagramShapeHasItsDesignedPlace) {
    for (int g = 0; g <= 5; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            SCOPED_TRACE(testing::Message() << "(" << g << ", " << i << ")");
            if (g <= 4) {
                EXPECT_EQ(d::GenerationBoxRect(g, i), Designed(designed::DesignedBox(g, i)));
                EXPECT_EQ(d::GenerationBoxName(g, i), designed::DesignedBoxName(g, i));
            }
            // The same number picks the glyph on both sides, so the values of GlyphCode have to
            // match the reference's codes 0 to 3.
            for (int code = 0; code < 4; ++code) {
                const auto glyph = static_cast<d::GlyphCode>(code);
                EXPECT_EQ(d::GlyphRect(g, i, glyph), Designed(designed::DesignedGlyph(g, i, code)));
                EXPECT_EQ(d::GlyphName(g, i, glyph), designed::DesignedGlyphName(g, i, code));
            }
            if (g >= 1) {
                EXPECT_EQ(d::RingRect(g, i), Designed(designed::DesignedRing(g, i)));
                EXPECT_EQ(d::RingName(g, i), designed::DesignedRingName(g, i));
            }
        }
    }
}

// A picture of the pedigree holds every shape of the diagram with the margin
// on each side, touched on each side by some shape, and lies on the panel
// below the command row.
TEST(PedigreeLayout, PictureHoldsTheWholeDiagramWithItsMargin) {
    const Rect picture = d::PedigreePictureRect();
    std::vector<Rect> shapes = {d::kCoverRect};
    for (int g = 0; g <= 5; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            if (g <= 4) shapes.push_back(d::GenerationBoxRect(g, i));
            for (int code = 0; code < 4; ++code) shapes.push_back(d::GlyphRect(g, i, static_cast<d::GlyphCode>(code)));
            if (g >= 1) shapes.push_back(d::RingRect(g, i));
        }
    }
    // One cover, 31 boxes, 63 individuals with 4 glyphs each (252) and 62 rings; a loop that
    // missed some would weaken the checks below.
    ASSERT_EQ(shapes.size(), 1u + 31 + 252 + 62);
    const int m = d::kPictureMargin;
    bool left = false, top = false, right = false, bottom = false;
    for (const Rect& r : shapes) {
        EXPECT_GE(r.left - picture.left, m);
        EXPECT_GE(r.top - picture.top, m);
        EXPECT_GE(picture.left + picture.width - (r.left + r.width), m);
        EXPECT_GE(picture.top + picture.height - (r.top + r.height), m);
        // Being at least m away is not enough: on each side some shape must be exactly m away, or
        // the picture is larger than it need be.
        left |= r.left - picture.left == m;
        top |= r.top - picture.top == m;
        right |= picture.left + picture.width - (r.left + r.width) == m;
        bottom |= picture.top + picture.height - (r.top + r.height) == m;
    }
    EXPECT_TRUE(left && top && right && bottom);
    const Rect panel = d::MainControl("Panel1").rect;
    const Rect button = d::MainControl("Button1").rect;
    EXPECT_GE(picture.left, 0);
    EXPECT_GE(picture.top, button.top + button.height);
    // Only the panel's size counts here, not its position, as the picture's coordinates start at
    // the panel's corner.
    EXPECT_LE(picture.left + picture.width, panel.width);
    EXPECT_LE(picture.top + picture.height, panel.height);
}

}  // namespace
