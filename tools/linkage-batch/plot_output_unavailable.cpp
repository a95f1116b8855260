// PlotFile in a build without Qt Charts: --plot is refused before any work.
#include "batch_error.h"
#include "plot_output.h"

namespace linkage::batch {

struct PlotFile::Impl {
    files::FileIdentity identity;
};

PlotFile::PlotFile(const std::string&) {
    throw BatchError("--plot is not available: this linkage-batch was built without Qt Charts");
}

PlotFile::~PlotFile() = default;

const files::FileIdentity& PlotFile::identity() const { return impl_->identity; }
bool PlotFile::replaces() const { return false; }
void PlotFile::RenderRun(RunPlotData&&) {}
void PlotFile::RenderPower(double, std::int64_t, const PowerCurve&) {}
void PlotFile::Commit() {}

}  // namespace linkage::batch
