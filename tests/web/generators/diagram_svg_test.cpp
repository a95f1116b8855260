#include "diagram_svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "demo_page.h"
#include "page_markup.h"

namespace {

TEST(DiagramSvg, EveryShapeIsOneElementNamedAfterItInPaintingOrder) {
    const std::string svg = linkage::web::DiagramSvg();
    const std::regex id(R"re(<(?:g|use|path) id="([A-Za-z0-9_-]+)")re");
    std::vector<std::string> ids;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), id); it != std::sregex_iterator(); ++it) {
        ids.push_back((*it)[1]);
    }
    ASSERT_EQ(ids.size(), 1u + 346u);
    EXPECT_EQ(ids[0], "pen-ring25");  // the definition comes first
    ids.erase(ids.begin(), ids.begin() + 1);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 346u);
    EXPECT_EQ(ids[0], "Shape15");
    EXPECT_EQ(ids[31], "g0_d1");
    EXPECT_EQ(ids[31 + 251], "g5_32_m2");
    EXPECT_EQ(ids[31 + 252], "r1_1");
    EXPECT_EQ(ids[345], "hideped");  // last: it covers the rest
}

TEST(DiagramSvg, GlyphsStartWhiteRingsAndCoverHiddenAndPixelsAreWhole) {
    const std::string svg = linkage::web::DiagramSvg();
    // Runs after the first are relative to the run before.
    EXPECT_NE(svg.find(R"(<path id="pen-ring25" d="M9 0h7v1h-7zm-2 1h2v1h-2zm9 0h2v1h-2z)"), std::string::npos);
    EXPECT_NE(svg.find(R"(<path id="g0_d1" fill="#ffffff" d="M394 57h4v1h-4zm-1 1h6v1h-6z)"), std::string::npos);
    // g0_d1's outline opens the glyphs' outlines.
    EXPECT_NE(svg.find(R"(<path fill="#000" d="M394 56h4v1h-4zm-1 1h1v1h-1zm5 0h1v1h-1z)"), std::string::npos);
    // The rings take their colour from the group around them, where a style
    // sheet can change it; a copy inside a <use> is out of its reach.
    EXPECT_NE(svg.find(R"(<g fill="#000"><use id="r1_1" href="#pen-ring25" x="187" y="83" visibility="hidden"/>)"),
              std::string::npos);
    EXPECT_NE(svg.find(R"(<g id="hideped" class="face" fill="#efefef" visibility="hidden">)"), std::string::npos);
    EXPECT_EQ(svg.find('.'), std::string::npos) << "every coordinate is a whole pixel";
}

TEST(PageDescription, NamesGlyphsAndRingsInReplyOrder) {
    const std::string page = linkage::web::PageDescription();
    EXPECT_NE(page.find(R"("glyphs":["g0_d1","g0_m1","g0_d2","g0_m2","g1_1_d1",)"), std::string::npos);
    EXPECT_NE(page.find(R"("rings":["r1_1","r1_2","r2_1",)"), std::string::npos);
    EXPECT_NE(page.find(R"("coverCaption":{"shown":"Show ancestors","hidden":"Hide ancestors"})"), std::string::npos);
}

TEST(PageDescription, GivesTheResultBoxesInDeliveryOrderTheAlleleColoursAndTheFivePercentPoint) {
    const std::string page = linkage::web::PageDescription();
    EXPECT_NE(page.find(R"("results":["rbox","nrbox","RF","DaMab","DaMbb","DbMab","DbMbb","rsq"])"), std::string::npos);
    EXPECT_NE(page.find(R"("alleleColour":{"upper":"#ff0000","lower":"#ffffff"})"), std::string::npos);
    // At full precision, which reads back as the double nearest 3.841.
    const std::string critical = R"("chiSquareCritical":3.8410000000000002)";
    const std::size_t at = page.find(critical);
    ASSERT_NE(at, std::string::npos) << page;
    EXPECT_TRUE(page[at + critical.size()] == ',' || page[at + critical.size()] == '}') << page.substr(at, 80);
}

TEST(PageMarkup, HoldsTheDiagramAndTheInstructions) {
    const std::string markup = linkage::web::PageMarkup();
    EXPECT_NE(markup.find(R"("diagram":"<defs>)"), std::string::npos);
    EXPECT_NE(markup.find(R"("instructions":["Linkage and Linkage Disequilibrium Demonstration",)"), std::string::npos);
}

}  // namespace
