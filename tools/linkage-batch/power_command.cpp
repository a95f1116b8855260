/*
 * Carries out the power subcommand: theta is read and the result files are set up before the
 * simulation, so that a failure there costs no long work. The whole curve is computed first; then
 * each point goes out twice, rounded in the table and in full precision for the CSV, and the chart
 * is left to the final commit.
 */
#include "power_command.h"

#include <ostream>

#include "output_stream.h"
#include "plot_output.h"
#include "power.h"
#include "progress_bar.h"
#include "random_source.h"
#include "result_files.h"
#include "theta_argument.h"

namespace linkage::batch {

std::vector<std::string> PowerColumnNames() { return {"pedigrees", "ld_detected", "linkage_detected"}; }

results::AlignedTable PowerTable(std::int64_t pedigrees) {
    const std::vector<std::string> names = PowerColumnNames();
    // Rows count up to `pedigrees`, so its width fits them all; six characters hold a fraction
    // with four decimals, such as 0.8125.
    return results::AlignedTable({{names[0], results::DecimalWidth(pedigrees)}, {names[1], 6}, {names[2], 6}});
}

std::vector<std::string> PowerTableCells(std::int64_t pedigrees, double ldDetected, double linkageDetected) {
    return {std::to_string(pedigrees), results::Fixed(ldDetected, 4), results::Fixed(linkageDetected, 4)};
}

std::vector<std::string> PowerCsvFields(std::int64_t pedigrees, double ldDetected, double linkageDetected) {
    return {std::to_string(pedigrees), results::FullPrecision(ldDetected), results::FullPrecision(linkageDetected)};
}

void RunPowerTable(const PowerArgs& power, char separator, std::ostream& out, ProgressBar& progress) {
    const float theta = ProbabilityArgument(power.theta, separator);
    ResultFiles files(power.csvPath, power.plotPath);

    RandomSource random;  // the window's random state at start-up
    // Zero means --threads was not given; the cast cannot overflow, as kMaxThreads limits the
    // option to 1024.
    const int threads = power.threads > 0 ? static_cast<int>(power.threads) : DefaultPowerThreads();
    const PowerCurve curve = RunPower(
        theta, power.pedigrees, power.replicates, random,
        [&progress](std::int64_t done, std::int64_t total) { progress.Update(done, total); }, threads);
    // The bar must be gone before the first row, since both may share one terminal.
    progress.Erase();

    const results::AlignedTable table = PowerTable(power.pedigrees);
    WriteOut(out, table.Header() + '\n');
    files.WriteCsv(results::CsvLine(PowerColumnNames()) + '\n');
    for (std::size_t i = 0; i < curve.ldDetected.size(); ++i) {
        // Entry 0 is the result for one pedigree, so the count is the index plus one.
        const auto n = static_cast<std::int64_t>(i + 1);
        WriteOut(out, table.Row(PowerTableCells(n, curve.ldDetected[i], curve.linkageDetected[i])) + '\n');
        files.WriteCsv(results::CsvLine(PowerCsvFields(n, curve.ldDetected[i], curve.linkageDetected[i])) + '\n');
    }
    // Must precede the commit: if standard output fails, this throws and the commit is not
    // reached.
    FlushOut(out);

    files.Commit([&](PlotFile& plot) { plot.RenderPower(static_cast<double>(theta), power.replicates, curve); });
}

}  // namespace linkage::batch
