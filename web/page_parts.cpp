// Writes the page's fixed parts (PageMarkup) on standard output for the
// page's build, which draws them into the HTML file; so the module users
// download carries none of the markup.
//
//   linkage-page-parts > parts.json
#include <cstdio>

#include "page_markup.h"

int main() {
    const std::string markup = linkage::web::PageMarkup();
    if (std::fwrite(markup.data(), 1, markup.size(), stdout) != markup.size() || std::fflush(stdout) != 0) {
        std::fputs("linkage-page-parts: cannot write the page's parts\n", stderr);
        return 1;
    }
    return 0;
}
