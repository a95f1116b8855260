#include "decimal_separator.h"

#include <clocale>
#include <cstring>
#include <string>

namespace linkage::batch {

char LocaleDecimalSeparator() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    char separator = '.';
    if (std::setlocale(LC_ALL, "") != nullptr) {
        const char* point = std::localeconv()->decimal_point;
        if (point != nullptr && std::strlen(point) == 1) separator = point[0];
    }
    std::setlocale(LC_ALL, previous.c_str());
    return separator;
}

}  // namespace linkage::batch
