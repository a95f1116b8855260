// linkage-batch: the demonstration's Simulate command on the command line.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch_main.h"
#include "signal_cleanup.h"

namespace {

// A bar redraws its line with a carriage return and erases it with "\e[K";
// a terminal that cannot do the latter (TERM=dumb, an editor's shell) would
// show the escape and a growing line.
bool TerminalCanDrawBar() {
    if (::isatty(STDERR_FILENO) == 0) return false;
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

int TerminalColumns() {
    struct winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace

int main(int argc, char** argv) {
    linkage::files::InstallSignalCleanup();
    std::ios::sync_with_stdio(false);  // no C stdio here; lets the streams buffer on their own
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool bar = TerminalCanDrawBar();
    return linkage::batch::RunBatch(args, std::cin, std::cout, std::cerr, bar, bar ? TerminalColumns() : 80);
}
