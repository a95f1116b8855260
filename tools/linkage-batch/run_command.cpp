#include "run_command.h"

#include <ostream>
#include <string>

#include "lod_curve.h"
#include "output_stream.h"
#include "plot_output.h"
#include "progress_bar.h"
#include "result_files.h"
#include "run_table.h"
#include "simulate_command.h"
#include "theta_argument.h"

namespace linkage::batch {
namespace {

constexpr std::int64_t kProgressStride = 1024;  // presses between progress reports

}  // namespace

bool RunRowShown(std::int64_t press, std::int64_t every, std::int64_t pedigrees) {
    return press % every == 0 || press == pedigrees;
}

void RunPressTable(const RunArgs& run, char separator, std::ostream& out, ProgressBar& progress) {
    const float theta = ProbabilityArgument(run.theta, separator);
    ResultFiles files(run.csvPath, run.plotPath, run.lodCsvPath);

    // Thinned as the presses come: a long run's every row would not fit in
    // a small machine's memory.
    results::RunPlotThinning series(theta, files.HasPlot() ? static_cast<std::size_t>(run.pedigrees) : 0);
    const results::AlignedTable table = results::RunTable(run.pedigrees);
    // Rows are held back between progress reports and written with the bar
    // erased, so that on a terminal the bar never lands inside the table.
    std::string rows = table.Header() + '\n';
    const auto writeRows = [&] {
        if (rows.empty()) return;
        progress.Erase();
        WriteOut(out, rows, true);
        rows.clear();
    };
    files.WriteCsv(results::CsvLine(results::RunColumnNames()) + '\n');

    DemoState state;
    state.decimalSeparator = separator;
    ZeroCounters(state);
    for (std::int64_t press = 1; press <= run.pedigrees; ++press) {
        const CommandOutcome outcome = RunSimulateCommand(state, theta, run.clearValues);
        const PressStatistics row = ComputePressStatistics(press, state.counters, state.ld, !outcome.error);
        if (RunRowShown(press, run.every, run.pedigrees)) {
            rows += table.Row(results::RunTableCells(row));
            rows += '\n';
            files.WriteCsv(results::CsvLine(results::RunCsvFields(row)) + '\n');
        }
        series.Add(row);
        if (press % kProgressStride == 0) {
            writeRows();
            progress.Update(press, run.pedigrees);
        }
    }
    writeRows();
    progress.Erase();
    files.WriteLodCsv(results::LodCurveCsv(
        results::ComputeLodCurve(state.counters.recombinants, state.counters.nonrecombinants)));

    files.Commit([&series](PlotFile& plot) { plot.RenderRun(series.Finish()); });
}

}  // namespace linkage::batch
