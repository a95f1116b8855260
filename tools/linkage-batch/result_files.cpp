/*
 * Opens the output files that were asked for, refuses any two that are one file, and gives the
 * finished ones their names together. Each file is an optional member, so a file nobody asked for
 * is skipped at every step. The constructor makes all the checks, so a clash ends the command
 * before any work. After it come the writes in any number, then one Commit, which finishes the
 * contents before the first rename.
 */
#include "result_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "batch_error.h"
#include "signal_cleanup.h"

namespace linkage::batch {
namespace {

// The rename would put a new file under the name while standard output
// goes on writing to the old one, now nameless: the table would be lost.
void RefuseStandardOutput(const char* option, const std::string& path, const files::FileIdentity& identity, bool replaces) {
    // When standard output is closed fstat fails, and there is then no file to clash with.
    struct stat out {};
    if (!replaces || !identity.exists || ::fstat(STDOUT_FILENO, &out) != 0) return;
    // Device and inode together identify a file, whatever name it was opened by.
    if (out.st_dev == identity.device && out.st_ino == identity.inode) {
        throw BatchError(std::string(option) + " '" + path + "' and standard output are the same file");
    }
}

}  // namespace

ResultFiles::ResultFiles(const std::optional<std::string>& csvPath, const std::optional<std::string>& plotPath,
                         const std::optional<std::string>& lodCsvPath) {
    // If a later step in this body throws, the members already emplaced are destroyed, as the
    // optionals themselves are complete by then.
    if (plotPath) plot_.emplace(*plotPath);
    if (csvPath) csv_.emplace(*csvPath);
    if (lodCsvPath) lodCsv_.emplace(*lodCsvPath);
    // Compared once all are open, when each name has been followed to its file.
    struct Named {
        const char* option;
        const std::string* path;
        const files::FileIdentity* identity;
        bool replaces;
    };
    // The entries point into the parameters and members, so the list must not outlive the
    // constructor.
    std::vector<Named> named;
    if (csv_) named.push_back({"--csv", csvPath.operator->(), &csv_->identity(), csv_->replaces()});
    if (plot_) named.push_back({"--plot", plotPath.operator->(), &plot_->identity(), plot_->replaces()});
    if (lodCsv_) named.push_back({"--lod-csv", lodCsvPath.operator->(), &lodCsv_->identity(), lodCsv_->replaces()});
    for (std::size_t a = 0; a < named.size(); ++a) {
        // Starting at a + 1 compares each pair once and no file with itself: for three files 0-1,
        // 0-2 and 1-2.
        for (std::size_t b = a + 1; b < named.size(); ++b) {
            if (*named[a].identity == *named[b].identity) {
                throw BatchError(std::string(named[a].option) + " '" + *named[a].path + "' and " + named[b].option +
                                 " '" + *named[b].path + "' name the same file");
            }
        }
    }
    for (const Named& file : named) RefuseStandardOutput(file.option, *file.path, *file.identity, file.replaces);
}

void ResultFiles::WriteCsv(std::string_view text) {
    if (csv_) csv_->Write(text);
}

void ResultFiles::WriteLodCsv(std::string_view text) {
    if (lodCsv_) lodCsv_->Write(text);
}

void ResultFiles::Commit(const std::function<void(PlotFile&)>& draw) {
    if (csv_) csv_->Finish();
    if (lodCsv_) lodCsv_->Finish();
    if (plot_) draw(*plot_);
    // Held only from here to the end of the function: finishing and drawing may take long and stay
    // interruptible, while the renames run as one step.
    const files::SignalsHeld held;
    if (csv_) csv_->Commit();
    if (lodCsv_) lodCsv_->Commit();
    if (plot_) plot_->Commit();
}

}  // namespace linkage::batch
