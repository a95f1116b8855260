// A reply handed to the page's script: a copy of `text` with a NUL after it,
// allocated with malloc() for the script to free() (null if memory ran out).
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

namespace linkage::web {

inline char* CReply(const std::string& text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace linkage::web
