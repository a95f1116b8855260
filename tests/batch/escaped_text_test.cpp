#include <gtest/gtest.h>

#include <string>

#include "escaped_text.h"

namespace linkage::batch {
namespace {

TEST(EscapedText, ControlsAndInvalidUtf8BecomeEscapes) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"0.2", "0.2"},
        {"", ""},
        {"a\\x1b b", "a\\x1b b"},  // a typed backslash stays as typed
        {"\x1b[31mred", "\\x1b[31mred"},
        {"tab\there", "tab\\x09here"},
        {"line\nbreak\r", "line\\x0abreak\\x0d"},
        {"nul\0kept"s, "nul\\x00kept"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},              // C1 CSI, valid UTF-8 but a control
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},                              // cut short
        {"\xc3(", "\\xc3("},
        {"\xc0\xaf", "\\xc0\\xaf"},                     // overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},            // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},    // beyond U+10FFFF
        {"\x80x", "\\x80x"},                            // a lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(EscapedText(c.text), c.shown) << EscapedText(c.text);
}

}  // namespace
}  // namespace linkage::batch
