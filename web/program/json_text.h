// JSON texts for the page's script: the replies of the page's module and
// the fixed parts drawn into the page when it is built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace linkage::web {

/// `text` as a JSON string literal, quotes included. UTF-8 passes through
/// whole; control characters are escaped.
std::string JsonString(std::string_view text);

/// The texts as a JSON array of strings.
template <class Strings>
std::string JsonStrings(const Strings& values) {
    std::string out = "[";
    bool first = true;
    for (const auto& value : values) {
        if (!first) out += ',';
        first = false;
        out += JsonString(value);
    }
    return out + ']';
}

}  // namespace linkage::web
