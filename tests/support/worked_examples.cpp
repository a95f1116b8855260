/*
 * Concatenates the result texts in array order.
 */
#include "worked_examples.h"

namespace linkage::reference {

std::string JoinTexts(const ResultTexts& texts, char separator) {
    std::string line;
    for (std::string_view text : texts) {
        // Skipped before the first text, while line is still empty.
        if (!line.empty()) line += separator;
        line += text;
    }
    return line;
}

}  // namespace linkage::reference
