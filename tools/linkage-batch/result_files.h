// The files of `run` and `power` (--csv, --plot and run's --lod-csv) from
// opening to their names: all appear, or none does.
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
    /// format is checked first. Throws BatchError or FileError when one cannot be opened
    /// (see OutputFile and PlotFile), when two of them name the same file, by
    /// one name or two, or when a file to be replaced is the one standard
    /// output writes to (`--csv x > x`); nothing is then left behind.
    ResultFiles(const std::optional<std::string>& csvPath, const std::optional<std::string>& plotPath,
                const std::optional<std::string>& lodCsvPath = std::nullopt);
    ResultFiles(const ResultFiles&) = delete;
    ResultFiles& operator=(const ResultFiles&) = delete;

    bool HasPlot() const { return plot_.has_value(); }

    /// Appends to the CSV, when there is one. Throws BatchError or FileError when the file
    /// refuses it.
    void WriteCsv(std::string_view text);

    /// Appends to the LOD curve's CSV, when there is one. Throws BatchError or FileError
    /// when the file refuses it.
    void WriteLodCsv(std::string_view text);

    /// Finishes the CSVs, has `draw` render the chart when there is a plot,
    /// then renames all into place with signals held, so that an interrupt
    /// leaves all old files or all new ones. Throws BatchError or FileError; a failure
    /// before the renames leaves every target as it was.
    void Commit(const std::function<void(PlotFile&)>& draw);

private:
    std::optional<PlotFile> plot_;
    std::optional<files::OutputFile> csv_;
    std::optional<files::OutputFile> lodCsv_;
};

}  // namespace linkage::batch
