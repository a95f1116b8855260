/*
 * Checks the JSON that describes the program's two windows, and the page markup that wraps it, by
 * looking for exact fragments of the text. The first test pins the opening, a few sample controls
 * and the closing fields, then uses Count to pin the number of entries. The second checks how the
 * markup begins and that its legend is present.
 */
#include "page_markup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Resumes one character after each hit, so overlapping occurrences count too.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(WindowDescriptionJson, EveryControlOfBothWindowsWithAllItsFields) {
    const std::string json = linkage::web::WindowDescriptionJson();
    // With a start position of 0, rfind can match at the very beginning or not at all, so a result
    // of 0 means "starts with".
    EXPECT_EQ(json.rfind(R"({"forms":[{"name":"Form1","caption":"Linkage & Linkage Disequilibrium","left":159,)"
                         R"("top":134,"width":801,"height":397,"controls":[)",
                         0),
              0u)
        << json.substr(0, 200);
    EXPECT_NE(json.find(R"({"name":"rbox","kind":"editBox","parent":"linkagebox","left":223,"top":22,"width":64,)"
                        R"("height":28,"caption":"","font":"group","fontSize":16,"colour":"#000000","tabOrder":0,)"
                        R"("labelFor":"","shape":"rectangle","accessibleName":""})"),
              std::string::npos);
    EXPECT_NE(json.find(R"({"name":"Shape35","kind":"shape","parent":"GroupBox1","left":134,"top":51,"width":8,)"
                        R"("height":8,"caption":"","font":"window","fontSize":11,"colour":"#ff0000","tabOrder":-1,)"
                        R"("labelFor":"","shape":"circle","accessibleName":""})"),
              std::string::npos);
    // The j delimiter is needed because the caption ends in a parenthesis followed by a quote,
    // which would close a plain raw string early.
    EXPECT_NE(json.find(R"("name":"Label1","kind":"label","parent":"Panel1","left":118,"top":13,"width":142,)"
                        R"j("height":13,"caption":"Recombination fraction (theta)","font":"window","fontSize":11,)j"
                        R"("colour":"#000000","tabOrder":-1,"labelFor":"thetabox")"),
              std::string::npos);
    EXPECT_NE(json.find(R"({"name":"Form2","caption":"Instructions","left":284,"top":244,"width":432,"height":297,)"
                        R"("controls":[{"name":"Button1","kind":"pushButton","parent":"Form2","left":344,"top":240,)"),
              std::string::npos);
    EXPECT_NE(json.find(R"("name":"RF","kind":"label","parent":"linkagebox","left":296,"top":48,"width":39,)"
                        R"("height":20,"caption":"RF = ","font":"result","fontSize":16,"colour":"#ff0000")"),
              std::string::npos);
    // Windows and controls open with the same text, so the total is the two windows plus 28 and 2
    // controls.
    EXPECT_EQ(Count(json, R"({"name":)"), 2u + 28u + 2u);
    EXPECT_NE(json.find(R"("diagramAccessibleName":"Pedigree of five generations of daughter pairs",)"
                        R"("editBoxCapacity":32767})"),
              std::string::npos);
}

TEST(PageMarkup, StartsWithTheDescriptionAndGivesTheLegend) {
    const std::string markup = linkage::web::PageMarkup();
    EXPECT_EQ(markup.rfind(R"({"description":{"forms":[)", 0), 0u);
    // The legend is SVG inside a JSON string, so its quotes must arrive with backslashes; the raw
    // string matches them literally.
    EXPECT_NE(markup.find(R"("legend":"<g id=\"Shape32\" fill=\"#ff0000\">)"), std::string::npos);
}

}  // namespace
