#include "decimal_separator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace linkage {
namespace {

TEST(DecimalSeparator, OneAsciiCharacterOrThePoint) {
    static constexpr struct {
        const char* localePoint;
        char separator;
    } kCases[] = {
        {".", '.'},    {",", ','}, {"", '.'}, {"\xd9\xab", '.'},  // the Arabic decimal separator, two bytes in UTF-8
        {"\xb7", '.'},                                            // a middle dot in a one-byte Latin-1 locale
        {",,", '.'},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(DecimalSeparatorFrom(c.localePoint), c.separator) << '"' << c.localePoint << '"';
}

TEST(DecimalSeparator, ReadingTheLocaleLeavesTheProgramsLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char separator = LocaleDecimalSeparator();
    EXPECT_TRUE(separator == '.' || separator == ',') << separator;
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

}  // namespace
}  // namespace linkage
