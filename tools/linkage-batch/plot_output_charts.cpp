// PlotFile in a build with Qt Charts.
#include <unistd.h>

#include <optional>

#include "batch_error.h"
#include "escaped_text.h"
#include "linkage_plot.h"
#include "offscreen_application.h"
#include "plot_output.h"
#include "signal_cleanup.h"

namespace linkage::batch {
namespace {

PlotFormat FormatOf(const std::string& path) {
    const std::optional<PlotFormat> format = PlotFormatFromPath(path);
    if (!format) throw BatchError("--plot needs a file name ending in .svg or .png, not '" + path + "'");
    return *format;
}

// Qt is started before the file is made and any work is done, so that a Qt
// that cannot start costs nothing. It cannot report that by returning: its
// fatal message ends the process, so this is the last word, with the usual
// one line and exit status and no temporary file left.
PlotFormat StartQt(PlotFormat format, const std::string& path) {
    std::string error;
    const bool started = EnsureOffscreenApplication(&error, [&path](const std::string& reason) {
        files::RemoveRegisteredTemporaries();
        const std::string line =
            "linkage-batch: cannot draw '" + EscapedText(path) + "': Qt cannot start: " + EscapedText(reason) + "\n";
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
        ::_exit(kExitUsage);
    });
    if (!started) throw BatchError("cannot draw '" + path + "': " + error);
    return format;
}

}  // namespace

struct PlotFile::Impl {
    PlotFormat format;
    files::OutputFile file;

    Impl(PlotFormat f, const std::string& path) : format(f), file(path) {}

    // The chart is drawn in memory and goes out through the file's own
    // descriptor: nothing is ever opened by name after the file was made.
    void Write(bool drawn, const std::string& bytes, const std::string& error) {
        if (!drawn) throw BatchError("cannot write '" + file.path() + "': " + error);
        file.Write(bytes);
        file.Finish();
    }
};

PlotFile::PlotFile(const std::string& path) : impl_(std::make_unique<Impl>(StartQt(FormatOf(path), path), path)) {}

PlotFile::~PlotFile() = default;

const files::FileIdentity& PlotFile::identity() const { return impl_->file.identity(); }

bool PlotFile::replaces() const { return impl_->file.replaces(); }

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
