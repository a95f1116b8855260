#include "decimal_separator.h"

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
