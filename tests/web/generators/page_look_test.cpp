// The page's look as custom properties: every one the page's styles and
// scripts use is set by the generated sheet in the standard look, and each
// colour the high-contrast look sets differs from the standard one only
// where the look turns.
#include "page_look.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The custom properties a block of `css` starting at `selector` sets.
std::set<std::string> SetIn(const std::string& css, const std::string& selector) {
    const std::size_t open = css.find(selector + "{");
    if (open == std::string::npos) return {};
    const std::string block = css.substr(open, css.find('}', open) - open);
    std::set<std::string> names;
    const std::regex property("(--[a-z-]+):");
    for (std::sregex_iterator it(block.begin(), block.end(), property), end; it != end; ++it) names.insert((*it)[1]);
    return names;
}

TEST(PageLook, SetsEveryPropertyThePageUses) {
    const std::string css = linkage::web::PageLookCss();
    const std::set<std::string> standard = SetIn(css, ":root");
    ASSERT_FALSE(standard.empty()) << css;
    const std::regex used(R"((?:var\(|look\(")(--[a-z-]+))");
    int uses = 0;
    for (const char* file : {"page.css", "charts.js"}) {
        const std::string text = ReadFile(std::string(LINKAGE_WEB_PAGE_DIR) + "/" + file);
        ASSERT_FALSE(text.empty()) << file;
        for (std::sregex_iterator it(text.begin(), text.end(), used), end; it != end; ++it, ++uses) {
            EXPECT_TRUE(standard.contains((*it)[1])) << file << " uses " << (*it)[1] << ", which nothing sets";
        }
    }
    EXPECT_GT(uses, 10);
}

TEST(PageLook, HighContrastAndForcedColoursTurnTheFaceAndTheBevel) {
    const std::string css = linkage::web::PageLookCss();
    EXPECT_NE(css.find(":root{--face:#efefef;--light:#ffffff;--dark:#9f9f9f;"), std::string::npos) << css;
    EXPECT_NE(css.find("html.high-contrast{--face:#ffffff;--light:#ffffff;--dark:#000000;"), std::string::npos) << css;
    EXPECT_NE(css.find("--result:#a00000}"), std::string::npos) << css;
    EXPECT_NE(css.find("{--face:Canvas;--light:Canvas;--dark:CanvasText}"), std::string::npos) << css;
    EXPECT_NE(css.find("--font-family:\"Liberation Sans\",Arial,sans-serif;"), std::string::npos) << css;
}

}  // namespace
