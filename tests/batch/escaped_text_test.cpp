#include <gtest/gtest.h>

#include <string>

#include "escaped_text.h"

namespace linkage::batch {
namespace {

TEST(EscapedText, ControlsHiddenMarksAndInvalidUtf8BecomeEscapes) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"0.2", "0.2"},
        {"", ""},
        {"a\\x1b b", "a\\\\x1b b"},  // a typed backslash is doubled: not a tab's escape
        {"\\", "\\\\"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"tab\there", "tab\\x09here"},
        {"line\nbreak\r", "line\\x0abreak\\x0d"},
        {"nul\0kept"s, "nul\\x00kept"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},  // C1 CSI, valid UTF-8 but a control
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},  // cut short
        {"\xc3(", "\\xc3("},
        {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"\x80x", "\\x80x"},                           // a lone continuation byte
        // Invisible marks that reorder or hide text, and their visible neighbours.
        {"\xef\xbb\xbf"
         "0",
         "\\xef\\xbb\\xbf0"},  // byte-order mark
        {"a\xe2\x80\xae"
         "b",
         "a\\xe2\\x80\\xaeb"},  // U+202E right-to-left override
        {"\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9",
         "\\xe2\\x80\\xaa\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},                     // U+202A, 2066, 2069
        {"\xe2\x80\x8e\xe2\x80\x8f", "\\xe2\\x80\\x8e\\xe2\\x80\\x8f"},        // U+200E/F marks
        {"0\xe2\x80\x8b.2\xe2\x81\xa0", "0\\xe2\\x80\\x8b.2\\xe2\\x81\\xa0"},  // zero-width space, word joiner
        {"\xe2\x80\x90\xe2\x80\xaf\xe2\x81\xb0", "\xe2\x80\x90\xe2\x80\xaf\xe2\x81\xb0"},  // U+2010, 202F, 2070 kept
    };
    for (const auto& c : cases) EXPECT_EQ(EscapedText(c.text), c.shown) << EscapedText(c.text);
}

}  // namespace
}  // namespace linkage::batch
