// PlotFile in a build with Qt Charts.
#include <optional>

#include "batch_error.h"
#include "linkage_plot.h"
#include "plot_output.h"

namespace linkage::batch {
namespace {

PlotFormat FormatOf(const std::string& path) {
    const std::optional<PlotFormat> format = PlotFormatFromPath(path);
    if (!format) throw BatchError("--plot needs a file name ending in .svg or .png, not '" + path + "'");
    return *format;
}

}  // namespace

struct PlotFile::Impl {
    PlotFormat format;
    OutputFile file;

    Impl(PlotFormat f, const std::string& path) : format(f), file(path) {}

    // The chart is drawn in memory and goes out through the file's own
    // descriptor: nothing is ever opened by name after the file was made.
    void Write(bool drawn, const std::string& bytes, const std::string& error) {
        if (!drawn) throw BatchError("cannot write '" + file.path() + "': " + error);
        file.Write(bytes);
        file.Finish();
    }
};

PlotFile::PlotFile(const std::string& path) : impl_(std::make_unique<Impl>(FormatOf(path), path)) {}

PlotFile::~PlotFile() = default;

const FileIdentity& PlotFile::identity() const { return impl_->file.identity(); }

void PlotFile::RenderRun(RunPlotData&& data) {
    std::string bytes, error;
    const bool drawn = DrawRunPlot(impl_->format, data, &bytes, &error);
    impl_->Write(drawn, bytes, error);
}

void PlotFile::RenderPower(double theta, std::int64_t replicates, const PowerCurve& curve) {
    PowerPlotData data;
    data.theta = theta;
    data.replicates = replicates;
    data.pedigrees.reserve(curve.ldDetected.size());
    for (std::size_t n = 1; n <= curve.ldDetected.size(); ++n) data.pedigrees.push_back(static_cast<double>(n));
    data.ldDetected = curve.ldDetected;
    data.linkageDetected = curve.linkageDetected;
    std::string bytes, error;
    const bool drawn = DrawPowerPlot(impl_->format, data, &bytes, &error);
    impl_->Write(drawn, bytes, error);
}

void PlotFile::Commit() { impl_->file.Commit(); }

}  // namespace linkage::batch
