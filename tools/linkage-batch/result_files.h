// The files of `run` and `power` (--csv and --plot) from opening to their
// names: both appear, or neither does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "output_file.h"
#include "plot_output.h"

namespace linkage::batch {

class ResultFiles {
public:
    /// Opens the files that are asked for, before any work: the plot's
    /// format is checked first. Throws BatchError when one cannot be opened
    /// (see OutputFile and PlotFile), when both name the same file, by one
    /// name or two, or when a file to be replaced is the one standard output
    /// writes to (`--csv x > x`); nothing is then left behind.
    ResultFiles(const std::optional<std::string>& csvPath, const std::optional<std::string>& plotPath);
    ResultFiles(const ResultFiles&) = delete;
    ResultFiles& operator=(const ResultFiles&) = delete;

    bool HasPlot() const { return plot_.has_value(); }

    /// Appends to the CSV, when there is one. Throws BatchError when the file
    /// refuses it.
    void WriteCsv(std::string_view text);

    /// Finishes the CSV, has `draw` render the chart when there is a plot,
    /// then renames both into place with signals held, so that an interrupt
    /// leaves both old files or both new ones. Throws BatchError; a failure
    /// before the renames leaves every target as it was.
    void Commit(const std::function<void(PlotFile&)>& draw);

private:
    std::optional<PlotFile> plot_;
    std::optional<OutputFile> csv_;
};

}  // namespace linkage::batch
