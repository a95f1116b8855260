/*
 * Writes one press as fourteen fields in two forms, rounded text for the aligned table and full
 * precision for the CSV. The two forms, the column names and the widths are matched by position
 * alone, so a column added, dropped or moved must change in RunColumnNames, RunTable,
 * RunTableCells and RunCsvFields together. Statistics that may be undefined pass through Cell or
 * Field, which choose what stands in for a missing value.
 */
#include "run_table.h"

#include <algorithm>
#include <optional>

namespace linkage::results {
namespace {

constexpr std::size_t kUndefinedWidth = 9;  // "undefined"

std::string Cell(const std::optional<double>& value, std::string (*format)(double)) {
    return value ? format(*value) : std::string("undefined");
}

// An undefined value keeps its place as an empty field, so the columns after it do not shift.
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
    // The 4 added is the point and three decimals. For 1000 pedigrees there are at most 62000
    // transmissions, 5 digits, so the LOD column gets 9 characters. An rf such as 0.1234 takes 6;
    // the columns that may be undefined are at least 9 wide, so that the word fits.
    const std::size_t widths[] = {DecimalWidth(pedigrees),
                                  transmissions,
                                  transmissions,
                                  6,
                                  10,
                                  transmissions + 4,
                                  haplotypes,
                                  haplotypes,
                                  haplotypes,
                                  haplotypes,
                                  std::max(haplotypes + 4, kUndefinedWidth),
                                  10,
                                  kUndefinedWidth,
                                  kUndefinedWidth};
    std::vector<Column> columns;
    const std::vector<std::string> names = RunColumnNames();
    // The loop runs over the names, so a name without a width of its own would read past the end
    // of `widths`.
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
    return {std::to_string(row.press),
            std::to_string(row.recombinants),
            std::to_string(row.nonrecombinants),
            FullPrecision(row.rf),
            FullPrecision(row.rfStandardError),
            FullPrecision(row.lod),
            std::to_string(row.countDM),
            std::to_string(row.countDm),
            std::to_string(row.countdM),
            std::to_string(row.countdm),
            Field(row.chiSquare),
            Field(row.pValue),
            Field(row.r2),
            Field(row.dPrime)};
}

}  // namespace linkage::results
