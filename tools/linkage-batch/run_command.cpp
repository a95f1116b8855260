#include "run_command.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "output_stream.h"
#include "plot_output.h"
#include "progress_bar.h"
#include "result_files.h"
#include "simulate_command.h"
#include "theta_argument.h"

namespace linkage::batch {
namespace {

constexpr std::int64_t kProgressStride = 1024;  // presses between progress reports
constexpr std::size_t kUndefinedWidth = 9;      // "undefined"

std::string Cell(const std::optional<double>& value, std::string (*format)(double)) {
    return value ? format(*value) : std::string("undefined");
}

std::string Field(const std::optional<double>& value) { return value ? FullPrecision(*value) : std::string(); }

std::string Rf(double value) { return Fixed(value, 4); }
std::string Chi(double value) { return Fixed(value, 3); }
std::string PValue(double value) { return Significant(value, 4); }

}  // namespace

std::vector<std::string> RunColumnNames() {
    return {"press",    "recombinants", "nonrecombinants", "rf",         "rf_se",   "lod", "count_DM",
            "count_Dm", "count_dM",     "count_dm",        "chi_square", "p_value", "r2",  "d_prime"};
}

AlignedTable RunTable(std::int64_t pedigrees) {
    // A press adds 62 transmissions and 32 haplotypes; the LOD is at most
    // n log10(2) and the chi-square at most the table's total.
    const std::size_t transmissions = DecimalWidth(62 * pedigrees);
    const std::size_t haplotypes = DecimalWidth(32 * pedigrees);
    const std::size_t widths[] = {DecimalWidth(pedigrees), transmissions, transmissions, 6, 10, transmissions + 4,
                                  haplotypes, haplotypes, haplotypes, haplotypes,
                                  std::max(haplotypes + 4, kUndefinedWidth), 10, kUndefinedWidth, kUndefinedWidth};
    std::vector<Column> columns;
    const std::vector<std::string> names = RunColumnNames();
    for (std::size_t i = 0; i < names.size(); ++i) columns.push_back({names[i], widths[i]});
    return AlignedTable(std::move(columns));
}

std::vector<std::string> RunTableCells(const PressStatistics& row) {
    return {std::to_string(row.press),
            std::to_string(row.recombinants),
            std::to_string(row.nonrecombinants),
            Rf(row.rf),
            Significant(row.rfStandardError, 4),
            Fixed(row.lod, 3),
            std::to_string(row.countDM),
            std::to_string(row.countDm),
            std::to_string(row.countdM),
            std::to_string(row.countdm),
            Cell(row.chiSquare, Chi),
            Cell(row.pValue, PValue),
            Cell(row.r2, Rf),
            Cell(row.dPrime, Rf)};
}

std::vector<std::string> RunCsvFields(const PressStatistics& row) {
    return {std::to_string(row.press),    std::to_string(row.recombinants), std::to_string(row.nonrecombinants),
            FullPrecision(row.rf),        FullPrecision(row.rfStandardError), FullPrecision(row.lod),
            std::to_string(row.countDM),  std::to_string(row.countDm),      std::to_string(row.countdM),
            std::to_string(row.countdm),  Field(row.chiSquare),             Field(row.pValue),
            Field(row.r2),                Field(row.dPrime)};
}

bool RunRowShown(std::int64_t press, std::int64_t every, std::int64_t pedigrees) {
    return press % every == 0 || press == pedigrees;
}

void RunPressTable(const RunArgs& run, char separator, std::ostream& out, ProgressBar& progress) {
    const float theta = ProbabilityArgument(run.theta, separator);
    ResultFiles files(run.csvPath, run.plotPath);

    RunPlotData series;
    series.theta = theta;
    if (files.HasPlot()) ReserveRunRows(series, static_cast<std::size_t>(run.pedigrees));
    const AlignedTable table = RunTable(run.pedigrees);
    // Rows are held back between progress reports and written with the bar
    // erased, so that on a terminal the bar never lands inside the table.
    std::string rows = table.Header() + '\n';
    const auto writeRows = [&] {
        if (rows.empty()) return;
        progress.Erase();
        WriteOut(out, rows, true);
        rows.clear();
    };
    files.WriteCsv(CsvLine(RunColumnNames()) + '\n');

    DemoState state;
    state.decimalSeparator = separator;
    ZeroCounters(state);
    for (std::int64_t press = 1; press <= run.pedigrees; ++press) {
        const CommandOutcome outcome = RunSimulateCommand(state, theta, run.clearValues);
        const PressStatistics row = ComputePressStatistics(press, state.counters, state.ld, !outcome.error);
        if (RunRowShown(press, run.every, run.pedigrees)) {
            rows += table.Row(RunTableCells(row));
            rows += '\n';
            files.WriteCsv(CsvLine(RunCsvFields(row)) + '\n');
        }
        if (files.HasPlot()) AddRunRow(series, row);
        if (press % kProgressStride == 0) {
            writeRows();
            progress.Update(press, run.pedigrees);
        }
    }
    writeRows();
    progress.Erase();

    files.Commit([&series](PlotFile& plot) { plot.RenderRun(std::move(series)); });
}

}  // namespace linkage::batch
