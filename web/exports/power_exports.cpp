// The power run as a C function, for the page's module and for the power
// worker's own module (built with SIMD). The reply is a JSON text in memory
// that the caller frees with free().
#include <emscripten.h>

#include "c_reply.h"
#include "demo_page.h"

// The worker's progress bar; a no-op where no handler is set.
EM_JS(void, ReportPowerProgress, (double done, double total), {
    if (Module["onPowerProgress"]) Module["onPowerProgress"](done, total);
});

extern "C" {

/// `theta` holds `length` bytes of UTF-8, not necessarily NUL-free.
/// The slice of series `firstSeries` to `firstSeries + series - 1` (see PowerReply).
EMSCRIPTEN_KEEPALIVE char* power_run(const char* theta, int length, int decimalSeparator, double pedigrees,
                                     double firstSeries, double series) {
    return linkage::web::CReply(linkage::web::PowerReply(
        std::string_view(theta, static_cast<std::size_t>(length)), static_cast<char>(decimalSeparator),
        static_cast<std::int64_t>(pedigrees), static_cast<std::int64_t>(firstSeries), static_cast<std::int64_t>(series),
        [](std::int64_t done, std::int64_t total) {
            ReportPowerProgress(static_cast<double>(done), static_cast<double>(total));
        }));
}

}  // extern "C"
