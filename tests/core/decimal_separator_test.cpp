#include "decimal_separator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>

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

TEST(DecimalSeparator, LanguageTagsByTheTable) {
    // A language's separator, for it alone and with a region that writes the
    // same; a region that writes another, any other form of tag, or a
    // language the table lacks, is left to the caller ('\0').
    const std::pair<const char*, char> cases[] = {
        {"en", '.'},      {"en-US", '.'},   {"en-GB", '.'},     {"de", ','},      {"de-DE", ','},  {"de-AT", ','},
        {"fr", ','},      {"fr-CA", ','},   {"es", ','},        {"pt-BR", ','},   {"ja", '.'},     {"zh-CN", '.'},
        {"en-DE", '\0'},  {"de-CH", '\0'},  {"es-MX", '\0'},    {"es-419", '\0'}, {"en-DD", '\0'}, {"", '\0'},
        {"e", '\0'},      {"EN", '\0'},     {"en-us", '\0'},    {"zh-Hant", '\0'}, {"de-DE-u-nu-latn", '\0'},
        {"de-", '\0'},    {"en-1234", '\0'}, {"xx", '\0'},      {"tlh", '\0'},    {"english", '\0'}, {"iw", '\0'},
    };
    for (const auto& [tag, separator] : cases) EXPECT_EQ(linkage::LanguageDecimalSeparator(tag), separator) << tag;
}

TEST(DecimalSeparator, TablesSortedUniqueAndUsable) {
    const auto table = linkage::LanguageSeparatorTable();
    ASSERT_GT(table.size(), 50U);
    for (std::size_t n = 0; n < table.size(); ++n) {
        if (n > 0) EXPECT_LT(table[n - 1].first, table[n].first);
        EXPECT_TRUE(linkage::UsableDecimalSeparator(table[n].second)) << table[n].first;
        // Every entry is found again by its own tag.
        EXPECT_EQ(linkage::LanguageDecimalSeparator(table[n].first), table[n].second) << table[n].first;
    }
    const auto left = linkage::RegionsLeftToTheBrowser();
    ASSERT_FALSE(left.empty());
    for (std::size_t n = 0; n < left.size(); ++n) {
        if (n > 0) EXPECT_LT(left[n - 1], left[n]);
        EXPECT_EQ(linkage::LanguageDecimalSeparator(left[n]), '\0') << left[n];
    }
}
