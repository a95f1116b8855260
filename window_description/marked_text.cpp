/*
 * Replaces numbered placeholders in one left-to-right pass over the pattern, so a "%" inside an
 * argument's text is never itself expanded.
 */
#include "marked_text.h"

namespace linkage::window {

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string text;
    text.reserve(pattern.size() + 16 * arguments.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A "%" at the very end is copied here, because pattern[i + 1] below would read past the
        // text.
        if (c != '%' || i + 1 == pattern.size()) {
            text += c;
            continue;
        }
        const char next = pattern[i + 1];
        if (next == '%') {
            text += '%';
            ++i;
        } else if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < arguments.size()) {
            text += *(arguments.begin() + (next - '1'));
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace linkage::window
