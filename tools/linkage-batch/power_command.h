// `linkage-batch power`: how often R independent series of N pooled
// pedigrees detect LD and linkage, after each number of pedigrees.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "arguments.h"
#include "table_output.h"

namespace linkage::batch {

class ProgressBar;

/// The column names of the power table and CSV, in order.
std::vector<std::string> PowerColumnNames();

/// The aligned table for curves up to `pedigrees`.
results::AlignedTable PowerTable(std::int64_t pedigrees);

/// A row for people: the shares to 4 decimals.
std::vector<std::string> PowerTableCells(std::int64_t pedigrees, double ldDetected, double linkageDetected);

/// The same row at full precision (%.17g).
std::vector<std::string> PowerCsvFields(std::int64_t pedigrees, double ldDetected, double linkageDetected);

/// Runs `power`: RunPower from the window's start-up random state with
/// power.theta on power.threads threads (0: DefaultPowerThreads()), and writes one row per n = 1 to N to `out`, the CSV
/// and the plot to their files.
///
/// Throws BatchError before any work when theta does not parse, the plot
/// cannot be made or an output file cannot be created; after it when an
/// output file cannot be completed (nothing is then left under its name).
void RunPowerTable(const PowerArgs& power, char separator, std::ostream& out, ProgressBar& progress);

}  // namespace linkage::batch
