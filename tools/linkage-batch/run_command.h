// `linkage-batch run`: N presses from start-up, one row of pooled statistics
// per press.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "arguments.h"

namespace linkage::batch {

class ProgressBar;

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
