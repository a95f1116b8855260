#include "result_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "batch_error.h"
#include "signal_cleanup.h"

namespace linkage::batch {
namespace {

// The rename would put a new file under the name while standard output
// goes on writing to the old one, now nameless: the table would be lost.
void RefuseStandardOutput(const char* option, const std::string& path, const FileIdentity& identity, bool replaces) {
    struct stat out {};
    if (!replaces || !identity.exists || ::fstat(STDOUT_FILENO, &out) != 0) return;
    if (out.st_dev == identity.device && out.st_ino == identity.inode) {
        throw BatchError(std::string(option) + " '" + path + "' and standard output are the same file");
    }
}

}  // namespace

ResultFiles::ResultFiles(const std::optional<std::string>& csvPath, const std::optional<std::string>& plotPath) {
    if (plotPath) plot_.emplace(*plotPath);
    if (csvPath) csv_.emplace(*csvPath);
    // Compared once both are open, when each name has been followed to its file.
    if (csv_ && plot_ && csv_->identity() == plot_->identity()) {
        throw BatchError("--csv '" + *csvPath + "' and --plot '" + *plotPath + "' name the same file");
    }
    if (csv_) RefuseStandardOutput("--csv", *csvPath, csv_->identity(), csv_->replaces());
    if (plot_) RefuseStandardOutput("--plot", *plotPath, plot_->identity(), plot_->replaces());
}

void ResultFiles::WriteCsv(std::string_view text) {
    if (csv_) csv_->Write(text);
}

void ResultFiles::Commit(const std::function<void(PlotFile&)>& draw) {
    if (csv_) csv_->Finish();
    if (plot_) draw(*plot_);
    const SignalsHeld held;
    if (csv_) csv_->Commit();
    if (plot_) plot_->Commit();
}

}  // namespace linkage::batch
