/*
 * Gathers a run's chart series and gives PlotFile one of two bodies, chosen by LINKAGE_HAVE_PLOTS.
 * With charts, construction checks the name and makes a temporary file, a Render call has the
 * renderer fill it by name, and Commit renames it over the target, so rendering must come before
 * Commit. Without charts the constructor throws, so the empty members are never reached.
 */
#include "plot_output.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "batch_error.h"
#include "output_file.h"

#if defined(LINKAGE_HAVE_PLOTS)
#include "linkage_plot.h"
#endif

namespace linkage::batch {

void ReserveRunRows(RunPlotData& data, std::size_t presses) {
    for (std::vector<double>* series : {&data.press, &data.rf, &data.rfLow, &data.rfHigh, &data.chiSquare}) {
        series->reserve(presses);
    }
}

void AddRunRow(RunPlotData& data, const PressStatistics& row) {
    constexpr double kZ95 = 1.96;
    data.press.push_back(static_cast<double>(row.press));
    data.rf.push_back(row.rf);
    // Both bounds are held within 0 to 1: rf 0.05 with standard error 0.04 gives -0.0284, stored
    // as 0, and an upper bound of 0.1284.
    data.rfLow.push_back(std::max(0.0, row.rf - kZ95 * row.rfStandardError));
    data.rfHigh.push_back(std::min(1.0, row.rf + kZ95 * row.rfStandardError));
    // A press without a chi-square still adds an entry, so that one index means the same press in
    // all five series.
    data.chiSquare.push_back(row.chiSquare.value_or(std::numeric_limits<double>::quiet_NaN()));
}

#if defined(LINKAGE_HAVE_PLOTS)

struct PlotFile::Impl {
    PlotFormat format;
    OutputFile file;

    Impl(PlotFormat f, const std::string& path) : format(f), file(path) {
        file.Close();  // the renderer writes the temporary file by name
    }

    void Check(bool written, const std::string& error) {
        // Names the target, not the temporary file, which the OutputFile destructor removes if
        // this ends the run.
        if (!written) throw BatchError("cannot write '" + file.path() + "': " + error);
    }
};

namespace {

PlotFormat FormatOf(const std::string& path) {
    const std::optional<PlotFormat> format = PlotFormatFromPath(path);
    if (!format) throw BatchError("--plot needs a file name ending in .svg or .png, not '" + path + "'");
    return *format;
}

}  // namespace

// FormatOf runs before Impl is built, so a wrong ending throws before a temporary file exists.
PlotFile::PlotFile(const std::string& path) : impl_(std::make_unique<Impl>(FormatOf(path), path)) {}

void PlotFile::RenderRun(RunPlotData&& data) {
    std::string error;
    const bool written = WriteRunPlot(impl_->file.temporaryPath(), impl_->format, data, &error);
    impl_->Check(written, error);
}

void PlotFile::RenderPower(double theta, std::int64_t replicates, const PowerCurve& curve) {
    PowerPlotData data;
    data.theta = theta;
    data.replicates = replicates;
    data.pedigrees.reserve(curve.ldDetected.size());
    for (std::size_t n = 1; n <= curve.ldDetected.size(); ++n) data.pedigrees.push_back(static_cast<double>(n));
    data.ldDetected = curve.ldDetected;
    data.linkageDetected = curve.linkageDetected;
    std::string error;
    const bool written = WritePowerPlot(impl_->file.temporaryPath(), impl_->format, data, &error);
    impl_->Check(written, error);
}

void PlotFile::Commit() { impl_->file.Commit(); }

#else

struct PlotFile::Impl {};

PlotFile::PlotFile(const std::string&) {
    throw BatchError("--plot is not available: this linkage-batch was built without Qt Charts");
}

void PlotFile::RenderRun(RunPlotData&&) {}
void PlotFile::RenderPower(double, std::int64_t, const PowerCurve&) {}
void PlotFile::Commit() {}

#endif

// Defaulted here because unique_ptr needs the complete Impl to delete it.
PlotFile::~PlotFile() = default;

}  // namespace linkage::batch
