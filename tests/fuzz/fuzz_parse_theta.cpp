// ParseTheta on any bytes: it returns a number or fails with one of its two
// messages, never anything else, and never takes more than linear time
// (libFuzzer's -timeout catches a slow input).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "demo_error.h"
#include "number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the separator, as a locale would.
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        const float theta = linkage::ParseTheta(text, separator);
        if (!std::isfinite(theta)) std::abort();  // overflow must be a failure, not infinity
    } catch (const linkage::DemoError& error) {
        if (error.message() != linkage::InvalidNumberMessage(text) && error.message() != linkage::kOverflowMessage) {
            std::abort();
        }
    }
    return 0;
}
