/*
 * Checks the generated diagram and the page description as plain text, with a regular expression
 * and exact substrings instead of an SVG or JSON parser. Attribute order and spacing therefore
 * count as much as the values. The first test fixes the sequence of element ids, the second the
 * pixels and starting state, the third the name lists.
 */
#include "diagram_svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "demo_page.h"

namespace {

TEST(DiagramSvg, EveryShapeIsOneElementNamedAfterItInPaintingOrder) {
    const std::string svg = linkage::web::DiagramSvg();
    // Matches only where id is the first attribute, so a use element that opens with href is not
    // counted.
    const std::regex id(R"re(<(?:g|use|path) id="([A-Za-z0-9_-]+)")re");
    std::vector<std::string> ids;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), id); it != std::sregex_iterator(); ++it) {
        ids.push_back((*it)[1]);
    }
    ASSERT_EQ(ids.size(), 3u + 346u);
    EXPECT_EQ(ids[0], "pen-circle8");  // the definitions come first
    ids.erase(ids.begin(), ids.begin() + 3);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 346u);
    // The 346 places are 31 shapes, 63 individuals with 4 glyphs each (252), 62 rings and the
    // cover.
    EXPECT_EQ(ids[0], "Shape15");
    EXPECT_EQ(ids[31], "g0_d1");
    EXPECT_EQ(ids[31 + 251], "g5_32_m2");
    EXPECT_EQ(ids[31 + 252], "r1_1");
    EXPECT_EQ(ids[345], "hideped");  // last: it covers the rest
}

TEST(DiagramSvg, GlyphsStartWhiteRingsAndCoverHiddenAndPixelsAreWhole) {
    const std::string svg = linkage::web::DiagramSvg();
    // Runs after the first are relative to the run before.
    EXPECT_NE(svg.find(R"(<path id="pen-circle8" fill="#000" d="M2 0h4v1h-4zm-1 1h1v1h-1zm5 0h1v1h-1z)"),
              std::string::npos);
    EXPECT_NE(svg.find(R"(<path id="g0_d1" fill="#ffffff" d="M394 57h4v1h-4zm-1 1h6v1h-6z)"), std::string::npos);
    // Moved by (392, 56), the outline's first run lands at x 394, y 56, directly above the fill's
    // top row.
    EXPECT_NE(svg.find(R"(<use href="#pen-circle8" x="392" y="56"/>)"), std::string::npos);
    EXPECT_NE(svg.find(R"(<use id="r1_1" href="#pen-ring25" x="187" y="83" visibility="hidden"/>)"), std::string::npos);
    EXPECT_NE(svg.find(R"(<g id="hideped" fill="#efefef" visibility="hidden">)"), std::string::npos);
    EXPECT_EQ(svg.find('.'), std::string::npos) << "every coordinate is a whole pixel";
}

TEST(PageDescription, NamesGlyphsAndRingsInReplyOrderWithTheInstructions) {
    const std::string page = linkage::web::PageDescription();
    EXPECT_NE(page.find(R"("glyphs":["g0_d1","g0_m1","g0_d2","g0_m2","g1_1_d1",)"), std::string::npos);
    EXPECT_NE(page.find(R"("rings":["r1_1","r1_2","r2_1",)"), std::string::npos);
    EXPECT_NE(page.find(R"("instructions":["Linkage and Linkage Disequilibrium Demonstration",)"), std::string::npos);
    EXPECT_NE(page.find(R"("coverCaption":{"shown":"Show ancestors","hidden":"Hide ancestors"})"), std::string::npos);
}

}  // namespace
