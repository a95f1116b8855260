// One press of a run as a row: in the aligned table for people and in the
// CSV for programs, with the same columns in the same order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "statistics.h"
#include "table_output.h"

namespace linkage::results {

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

}  // namespace linkage::results
