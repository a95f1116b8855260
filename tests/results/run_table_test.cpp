/*
 * Checks how a PressStatistics row becomes text, rounded for the printed table and in full
 * precision for the CSV. RunTableCells and RunCsvFields follow the column order of RunColumnNames,
 * so one index names the same statistic in both. Two tests start from the row SecondPress builds,
 * while the last sizes a RunTable by its number of presses and fills it with extreme values.
 */
#include "run_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace linkage::results {
namespace {

// The numbers agree with each other: 22 of 22 + 102 = 124 gives the rf, and the four counts sum to
// 64, which times r2 gives the chi-square.
PressStatistics SecondPress() {
    PressStatistics row;
    row.press = 2;
    row.recombinants = 22;
    row.nonrecombinants = 102;
    row.rf = 0.17741935483870969;
    row.rfStandardError = 0.03430669634710732;
    row.lod = 12.153947000020644;
    row.countDM = 26;
    row.countDm = 6;
    row.countdM = 15;
    row.countdm = 17;
    row.chiSquare = 8.2099609375;
    row.pValue = 0.0041661047935807952;
    row.r2 = 0.1282806396484375;
    row.dPrime = 0.42;
    return row;
}

TEST(RunTable, CellsRoundEachColumnAndFieldsKeepEveryDigit) {
    EXPECT_EQ(RunTableCells(SecondPress()),
              (std::vector<std::string>{"2", "22", "102", "0.1774", "0.03431", "12.154", "26", "6", "15", "17", "8.210",
                                        "0.004166", "0.1283", "0.4200"}));
    // Seventeen significant digits bring any double back unchanged, which is why 0.42 is written
    // as 0.41999999999999998.
    EXPECT_EQ(RunCsvFields(SecondPress()),
              (std::vector<std::string>{"2", "22", "102", "0.17741935483870969", "0.03430669634710732",
                                        "12.153947000020644", "26", "6", "15", "17", "8.2099609375",
                                        "0.0041661047935807952", "0.1282806396484375", "0.41999999999999998"}));
}

TEST(RunTable, UndefinedStatisticsAreSaidInTheTableAndEmptyInTheCsv) {
    PressStatistics row = SecondPress();
    row.chiSquare.reset();
    row.pValue.reset();
    row.r2.reset();
    row.dPrime.reset();
    const std::vector<std::string> cells = RunTableCells(row);
    const std::vector<std::string> fields = RunCsvFields(row);
    ASSERT_EQ(cells.size(), RunColumnNames().size());
    ASSERT_EQ(fields.size(), RunColumnNames().size());
    // Columns 10 to 13 are the chi-square, p-value, r2 and dPrime, the four reset above.
    for (std::size_t column = 10; column < 14; ++column) {
        EXPECT_EQ(cells[column], "undefined") << RunColumnNames()[column];
        EXPECT_EQ(fields[column], "") << RunColumnNames()[column];
    }
    EXPECT_EQ(fields[3], "0.17741935483870969");
}

// The widest values a run of n presses can reach keep every column in place:
// the row is exactly as long as the header, whose names sit where they did.
TEST(RunTable, ColumnsFitTheWidestValuesOfTheRun) {
    for (const std::int64_t pedigrees : {1LL, 9LL, 10LL, 999LL, 1000000LL, 4000000000LL}) {
        PressStatistics widest;
        widest.press = pedigrees;
        // One press adds 62 transmissions, so either count can reach 62 per press. Both cannot do
        // so in one run, but each column must have the room.
        widest.recombinants = widest.nonrecombinants = 62 * pedigrees;
        widest.rf = 1.0;
        widest.rfStandardError = 1.2345e-300;
        // The LOD peaks when all transmissions fall on one side, at log10(2) each: about 18.66 for
        // a single press.
        widest.lod = static_cast<double>(62 * pedigrees) * std::log10(2.0);
        widest.countDM = widest.countDm = widest.countdM = widest.countdm = 32 * pedigrees;
        // With r2 at 1 the chi-square equals the number of haplotypes counted, 32 per press.
        widest.chiSquare = static_cast<double>(32 * pedigrees);
        widest.pValue = 1.2345e-300;
        widest.r2 = 1.0;
        // The minus sign makes this one character wider than 1.0.
        widest.dPrime = -1.0;
        // The word "undefined" can be wider than the number it replaces, so it is measured too.
        PressStatistics undefined = widest;
        undefined.chiSquare.reset();
        undefined.pValue.reset();
        undefined.r2.reset();
        undefined.dPrime.reset();
        const AlignedTable table = RunTable(pedigrees);
        const std::string header = table.Header();
        for (const PressStatistics& row : {widest, undefined}) {
            const std::string line = table.Row(RunTableCells(row));
            EXPECT_EQ(line.size(), header.size()) << pedigrees << " presses:\n" << header << '\n' << line;
        }
    }
}

}  // namespace
}  // namespace linkage::results
