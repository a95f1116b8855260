// Tables of numbers for people (aligned columns) and for programs (CSV).
// Numbers are written with "." whatever the locale, as CSV readers and
// plotting tools expect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace linkage::results {

struct Column {
    std::string name;
    std::size_t width = 0;  // at least the name's length is used
};

/// A plain text table: right-aligned columns separated by two spaces. Rows
/// are formatted one at a time, so a table of millions of rows needs no
/// memory; widths are therefore fixed up front from what the values can be.
class AlignedTable {
public:
    explicit AlignedTable(std::vector<Column> columns);

    /// The column names, aligned like the rows (no '\n').
    std::string Header() const;
    /// One cell per column (no '\n'); a cell wider than its column pushes the
    /// rest of the row to the right rather than being cut.
    std::string Row(const std::vector<std::string>& cells) const;

private:
    std::vector<Column> columns_;
};

/// Fields joined by commas (no '\n'). The fields are names, numbers or
/// empty, so none needs quoting.
std::string CsvLine(const std::vector<std::string>& fields);

/// The shortest text that is exactly %.17g of `value`: full precision.
std::string FullPrecision(double value);

/// `value` with `decimals` digits after the point (printf's %.Nf).
std::string Fixed(double value, int decimals);

/// `value` to `digits` significant digits (printf's %.Ng).
std::string Significant(double value, int digits);

/// Number of characters of the decimal text of a non-negative count.
std::size_t DecimalWidth(std::int64_t count);

}  // namespace linkage::results
