// Charts of linkage-batch's results, drawn offscreen with Qt Charts at
// 1280 x 720 so that they read well on a classroom projector.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plot_data.h"

namespace linkage {

enum class PlotFormat { Svg, Png };

/// The format named by the file's extension, ".svg" or ".png" in any case;
/// empty for anything else.
std::optional<PlotFormat> PlotFormatFromPath(const std::string& path);

/// The power chart's title for theta as shown and `replicates` runs.
std::string PowerPlotTitle(const std::string& theta, std::int64_t replicates);

/// Renders at 1280 x 720, offscreen, into `path` in `format`. Creates a QApplication (offscreen) if none exists.
/// Returns false and sets `error` (one line) on failure. Writes exactly the given path.
///
/// Long series are thinned to a few thousand points each, keeping each
/// stretch's first, last, lowest and highest values so that the curve's
/// envelope survives. A file that cannot be written gives false with the
/// reason; what is already at `path` may then be lost (callers that must not
/// leave a half-written file write to a temporary name and rename).
bool WriteRunPlot(const std::string& path, PlotFormat format, const RunPlotData& data, std::string* error);
bool WritePowerPlot(const std::string& path, PlotFormat format, const PowerPlotData& data, std::string* error);

/// The same charts drawn in memory: `bytes` receives the whole file's
/// content, for a caller that writes it through a descriptor of its own.
/// Returns false and sets `error` (one line) on failure.
bool DrawRunPlot(PlotFormat format, const RunPlotData& data, std::string* bytes, std::string* error);
bool DrawPowerPlot(PlotFormat format, const PowerPlotData& data, std::string* bytes, std::string* error);

}  // namespace linkage
