// Charts for --plot, when this build has them (Qt Charts); without them the
// option is refused before any work is done. Which of the two this build
// has is chosen by the build, not here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output_file.h"
#include "plot_data.h"
#include "power.h"

namespace linkage::batch {

/// A --plot FILE: its format, checked before any work, and the file that
/// receives the chart (an OutputFile: whole or not at all).
class PlotFile {
public:
    /// Throws BatchError or FileError when this build has no plots, when the name ends in
    /// neither ".svg" nor ".png" (any case), or when the file cannot be
    /// opened for writing.
    explicit PlotFile(const std::string& path);
    PlotFile(const PlotFile&) = delete;
    PlotFile& operator=(const PlotFile&) = delete;
    ~PlotFile();

    const files::FileIdentity& identity() const;
    /// Whether the file is written beside its target and renamed.
    bool replaces() const;

    /// Draws the chart in memory and writes it out, finished (see
    /// OutputFile::Finish). Throws BatchError or FileError with the renderer's or the
    /// file's reason on failure. The series is handed over, not copied: a
    /// long run's series is large.
    void RenderRun(RunPlotData&& data);
    void RenderPower(double theta, std::int64_t replicates, const PowerCurve& curve);

    /// Puts the finished chart under its name. Throws BatchError or FileError.
    void Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace linkage::batch
