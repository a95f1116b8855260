/*
 * Turns raw text into a quoted JSON string, byte by byte, escaping what JSON forbids inside one.
 */
#include "json_text.h"

namespace linkage::web {

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative and pass the
        // test below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += c;  // UTF-8 passes through whole
                }
        }
    }
    return out + '"';
}

}  // namespace linkage::web
