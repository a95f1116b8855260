#include "message_elision.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

using linkage::window::CutMiddle;
using linkage::window::MessageCut;

/// A font where every UTF-16 unit is `unit` pixels wide, counting what it measures.
struct FixedFont {
    double unit = 7;
    int calls = 0;
    std::size_t longest = 0;
    double operator()(std::u16string_view text) {
        ++calls;
        longest = std::max(longest, text.size());
        return unit * static_cast<double>(text.size());
    }
};

std::u16string Repeated(std::u16string_view piece, std::size_t times) {
    std::u16string out;
    for (std::size_t n = 0; n < times; ++n) out += piece;
    return out;
}

TEST(MessageElision, KeepsWhatFitsAndCutsTheMiddleToHalfALineEach) {
    struct Case {
        const char* name;
        std::size_t units;  // of 'x', each 7 pixels
        double width;
        MessageCut cut;
    };
    // (700 - 21) / 2 = 339.5 pixels for each end: 48 units of 7.
    const Case cases[] = {
        {"short", 10, 700, {}},
        {"exactly the line", 100, 700, {}},
        {"one unit more", 101, 700, {false, 48, 48}},
        {"a megabyte", 1 << 20, 700, {false, 48, 48}},
        {"a narrow box", 101, 35, {false, 1, 1}},
    };
    for (const Case& c : cases) {
        FixedFont font;
        const std::u16string text(c.units, u'x');
        EXPECT_EQ(CutMiddle(text, font, 7, c.width), c.cut) << c.name;
    }
}

TEST(MessageElision, MeasuresOnlyWhatALineCouldShow) {
    FixedFont font;
    const std::u16string text(1 << 20, u'7');
    CutMiddle(text, font, 7, 700);
    // Four lines' worth of average characters at most, a few dozen times.
    EXPECT_LE(font.longest, std::size_t{400});
    EXPECT_LE(font.calls, 40);
}

TEST(MessageElision, NeverSplitsASurrogatePair) {
    // An emoji (two units) after an odd start, so that a cut by units alone
    // would fall inside a pair at both ends.
    std::u16string text = u"x";
    text += Repeated(u"\U0001F9EC", 500);
    text += u"y";
    for (double width : {105.0, 133.0, 177.0, 250.0}) {
        FixedFont font;
        const MessageCut cut = CutMiddle(text, font, 7, width);
        ASSERT_FALSE(cut.whole);
        EXPECT_FALSE(text[cut.head - 1] >= 0xD800 && text[cut.head - 1] <= 0xDBFF) << width;
        const char16_t first = text[text.size() - cut.tail];
        EXPECT_FALSE(first >= 0xDC00 && first <= 0xDFFF) << width;
        EXPECT_LE(7.0 * static_cast<double>(cut.head), (width - 21) / 2);
    }
}

}  // namespace
