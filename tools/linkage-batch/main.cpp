// linkage-batch: the demonstration's Simulate command on the command line.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "batch_main.h"
#include "signal_cleanup.h"

int main(int argc, char** argv) {
    linkage::batch::InstallSignalCleanup();
    std::ios::sync_with_stdio(false);  // no C stdio here; lets the streams buffer on their own
    const std::vector<std::string> args(argv + 1, argv + argc);
    return linkage::batch::RunBatch(args, std::cin, std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0);
}
