#include "result_files.h"

#include "batch_error.h"
#include "signal_cleanup.h"

namespace linkage::batch {

ResultFiles::ResultFiles(const std::optional<std::string>& csvPath, const std::optional<std::string>& plotPath) {
    if (plotPath) plot_.emplace(*plotPath);
    if (csvPath) csv_.emplace(*csvPath);
    // Compared once both are open, when each name has been followed to its file.
    if (csv_ && plot_ && csv_->identity() == plot_->identity()) {
        throw BatchError("--csv '" + *csvPath + "' and --plot '" + *plotPath + "' name the same file");
    }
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
