// `linkage-batch run`: N presses from start-up, one row of pooled statistics
// per press.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "arguments.h"
#include "statistics.h"
#include "table_output.h"

namespace linkage::batch {

class ProgressBar;

/// The column names of a run's table and CSV, in order.
std::vector<std::string> RunColumnNames();

/// The aligned table for a run of `pedigrees` presses: every column is wide
/// enough for any value such a run can reach.
AlignedTable RunTable(std::int64_t pedigrees);

/// A row for people: RF to 4 decimals, its standard error and the p-value
/// to 4 significant digits, LOD and chi-square to 3 decimals, r2 and D' to 4;
/// "undefined" where a value is.
std::vector<std::string> RunTableCells(const PressStatistics& row);

/// The same row at full precision (%.17g); undefined values are empty.
std::vector<std::string> RunCsvFields(const PressStatistics& row);

/// Whether press `press` of `pedigrees` gets a row with --every `every`:
/// every every-th press, and always the last.
bool RunRowShown(std::int64_t press, std::int64_t every, std::int64_t pedigrees);

/// Runs `run`: presses "Simulate" run.pedigrees times on a fresh program
/// state (ZeroCounters, then one command per press with run.theta and
/// run.clearValues), exactly as the window would, and writes the table to
/// `out`, the CSV and the plot to their files.
///
/// Throws BatchError before any press when theta does not parse, the plot
/// cannot be made, or an output file cannot be created; after the presses
/// when an output file cannot be completed (nothing is then left under its
/// name). A press whose chi-square is undefined is a row, not a failure.
void RunPressTable(const RunArgs& run, char separator, std::ostream& out, ProgressBar& progress);

}  // namespace linkage::batch
