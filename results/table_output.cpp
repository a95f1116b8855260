#include "table_output.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace linkage::results {
namespace {

// to_chars is locale-independent, unlike printf, whose point follows the C
// locale (and a plot's toolkit may set that from the environment).
std::string ToChars(double value, std::chars_format format, int precision) {
    char buffer[512];  // the longest double in fixed notation has 309 integer digits
#if defined(__EMSCRIPTEN__)
    // This C++ library lacks to_chars with a precision; its printf ignores
    // locales altogether and rounds exactly, so it prints the same digits.
    const char* pattern = format == std::chars_format::fixed        ? "%.*f"
                          : format == std::chars_format::scientific ? "%.*e"
                                                                    : "%.*g";
    const int length = std::snprintf(buffer, sizeof buffer, pattern, precision, value);
    if (length < 0 || length >= static_cast<int>(sizeof buffer)) return "?";
    return std::string(buffer, static_cast<std::size_t>(length));
#else
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (ec != std::errc()) return "?";  // only for a precision far beyond what this program asks
    return std::string(buffer, end);
#endif
}

}  // namespace

AlignedTable::AlignedTable(std::vector<Column> columns) : columns_(std::move(columns)) {
    for (Column& column : columns_) column.width = std::max(column.width, column.name.size());
}

std::string AlignedTable::Header() const {
    std::vector<std::string> names;
    names.reserve(columns_.size());
    for (const Column& column : columns_) names.push_back(column.name);
    return Row(names);
}

std::string AlignedTable::Row(const std::vector<std::string>& cells) const {
    std::string line;
    for (std::size_t i = 0; i < cells.size() && i < columns_.size(); ++i) {
        if (i > 0) line += "  ";
        if (cells[i].size() < columns_[i].width) line.append(columns_[i].width - cells[i].size(), ' ');
        line += cells[i];
    }
    return line;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += fields[i];
    }
    return line;
}

std::string FullPrecision(double value) { return ToChars(value, std::chars_format::general, 17); }

std::string Fixed(double value, int decimals) { return ToChars(value, std::chars_format::fixed, decimals); }

std::string Significant(double value, int digits) { return ToChars(value, std::chars_format::general, digits); }

std::size_t DecimalWidth(std::int64_t count) { return std::to_string(count).size(); }

}  // namespace linkage::results
