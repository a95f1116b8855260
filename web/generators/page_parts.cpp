// Writes the page's fixed parts (PageMarkup, and as "page" the page's
// description) on standard output for the page's build, which draws them into
// the HTML file; so the module users download carries none of the markup,
// and the page reads its description without a call into the module as it
// starts.
//
//   linkage-page-parts > parts.json
#include <cstdio>

#include "demo_page.h"
#include "page_markup.h"

int main() {
    std::string markup = linkage::web::PageMarkup();  // one JSON object
    markup.insert(markup.size() - 1, ",\"page\":" + linkage::web::PageDescription());
    if (std::fwrite(markup.data(), 1, markup.size(), stdout) != markup.size() || std::fflush(stdout) != 0) {
        std::fputs("linkage-page-parts: cannot write the page's parts\n", stderr);
        return 1;
    }
    return 0;
}
