#include "decimal_separator.h"

#include <clocale>
#include <string>

namespace linkage {

char DecimalSeparatorFrom(std::string_view localePoint) {
    const bool usable = localePoint.size() == 1 && static_cast<unsigned char>(localePoint.front()) < 0x80;
    return usable ? localePoint.front() : '.';
}

char LocaleDecimalSeparator() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    char separator = '.';
    if (std::setlocale(LC_ALL, "") != nullptr) {
        const char* point = std::localeconv()->decimal_point;
        if (point != nullptr) separator = DecimalSeparatorFrom(point);
    }
    std::setlocale(LC_ALL, previous.c_str());
    return separator;
}

}  // namespace linkage
