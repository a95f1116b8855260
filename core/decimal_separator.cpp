#include "decimal_separator.h"

#include <algorithm>
#include <clocale>
#include <string>

namespace linkage {

char DecimalSeparatorFrom(std::string_view localePoint) {
    const bool usable = localePoint.size() == 1 && static_cast<unsigned char>(localePoint.front()) < 0x80;
    return usable ? localePoint.front() : '.';
}

bool UsableDecimalSeparator(char c) {
    // Anything that could be part of a number, or a blank or control
    // character, would make theta texts and output lines ambiguous; a byte
    // beyond ASCII is not a character on its own.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
    return std::string_view("0123456789+-eE").find(c) == std::string_view::npos;
}

char LanguageDecimalSeparator(std::string_view tag) {
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const std::size_t dash = std::min(tag.find('-'), tag.size());
    const std::string_view language = tag.substr(0, dash);
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), lower)) return '\0';
    if (dash < tag.size()) {
        // A script, a variant, an extension or a numeric region changes or
        // may change what locale data answers, so the caller asks it.
        const std::string_view region = tag.substr(dash + 1);
        if (region.size() != 2 || !std::all_of(region.begin(), region.end(), upper)) return '\0';
        const auto left = RegionsLeftToTheBrowser();
        if (std::binary_search(left.begin(), left.end(), tag)) return '\0';
    }
    // The web build's standard library lacks the ranges algorithms.
    const auto table = LanguageSeparatorTable();
    const auto at = std::lower_bound(table.begin(), table.end(), language,
                                     [](const auto& entry, std::string_view key) { return entry.first < key; });
    return at != table.end() && at->first == language ? at->second : '\0';
}

char LocaleDecimalSeparator() {
    // The numeric category alone: setting every category at once fails as a
    // whole when any one names a locale that is missing (LC_CTYPE=UTF-8, as
    // ssh from some machines sends), which would lose a valid LC_NUMERIC.
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    char separator = '.';
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const char* point = std::localeconv()->decimal_point;
        if (point != nullptr) separator = DecimalSeparatorFrom(point);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
    return separator;
}

}  // namespace linkage
