// The page's script reaches its DemoPage through these C functions. Every
// reply is a JSON text in memory that the caller frees with free().
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "demo_page.h"

namespace {

char* Reply(const std::string& text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

// The worker's progress bar; a no-op where no handler is set.
EM_JS(void, ReportPowerProgress, (double done, double total), {
    if (Module["onPowerProgress"]) Module["onPowerProgress"](done, total);
});

extern "C" {

EMSCRIPTEN_KEEPALIVE linkage::web::DemoPage* page_new(int decimalSeparator) {
    return new linkage::web::DemoPage(static_cast<char>(decimalSeparator));
}

EMSCRIPTEN_KEEPALIVE void page_delete(linkage::web::DemoPage* page) { delete page; }

/// `theta` holds `length` bytes of UTF-8, not necessarily NUL-free.
EMSCRIPTEN_KEEPALIVE char* page_press(linkage::web::DemoPage* page, const char* theta, int length, int clearValues) {
    page->Press(std::string_view(theta, static_cast<std::size_t>(length)), clearValues != 0);
    return Reply(page->PressReply());
}

EMSCRIPTEN_KEEPALIVE char* page_history_csv(linkage::web::DemoPage* page) { return Reply(page->HistoryCsv()); }

EMSCRIPTEN_KEEPALIVE char* page_description() { return Reply(linkage::web::PageDescription()); }

EMSCRIPTEN_KEEPALIVE char* power_run(const char* theta, int length, int decimalSeparator, double pedigrees,
                                     double replicates) {
    return Reply(linkage::web::PowerReply(std::string_view(theta, static_cast<std::size_t>(length)),
                                          static_cast<char>(decimalSeparator), static_cast<std::int64_t>(pedigrees),
                                          static_cast<std::int64_t>(replicates),
                                          [](std::int64_t done, std::int64_t total) {
                                              ReportPowerProgress(static_cast<double>(done),
                                                                  static_cast<double>(total));
                                          }));
}

}  // extern "C"
