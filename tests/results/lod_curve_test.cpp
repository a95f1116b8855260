// The LOD curve against values worked out apart from the program, to 40
// digits in decimal arithmetic.
#include "lod_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "statistics.h"

namespace linkage::results {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(LodCurve, LodAtMatchesTheFormula) {
    struct Case {
        std::int64_t r, nr;
        double theta, lod;
    };
    const Case cases[] = {
        {0, 0, 0.0, 0.0},  // no transmissions: flat
        {0, 0, 0.25, 0.0},
        {0, 0, 0.5, 0.0},
        {0, 10, 0.0, 3.010299956639811952},  // 0 log 0 = 0: 10 log10 2
        {1, 0, 0.25, -0.3010299956639811952},
        {10, 0, 0.0, -kInfinity},
        {10, 52, 0.1, 6.284470222011727582},
        {10, 52, 0.3, 5.380170359104813673},
        {46, 202, 0.2, 22.92699609758307569},
        {3, 1, 0.5, 0.0},  // exactly 0 at free recombination
        {1000, 5200, 0.01, -156.3110149760570299},
    };
    for (const Case& c : cases) {
        const double lod = LodAt(c.r, c.nr, c.theta);
        if (std::isinf(c.lod)) {
            EXPECT_EQ(lod, c.lod) << c.r << " " << c.nr << " " << c.theta;
        } else {
            EXPECT_NEAR(lod, c.lod, 1e-13 * std::max(1.0, std::fabs(c.lod))) << c.r << " " << c.nr << " " << c.theta;
        }
    }
}

TEST(LodCurve, MaximumAndSupportInterval) {
    struct Case {
        std::int64_t r, nr;
        double maxTheta, maxLod, low, high;
    };
    const Case cases[] = {
        {10, 52, 0.1612903225806451613, 6.767748851284650162, 0.07854658754717965292, 0.2767491099718766100},
        {46, 202, 0.1854838709677419355, 22.99925896533611146, 0.1365609293027107694, 0.2421464889694432913},
        {1, 30, 0.03225806451612903226, 7.413354998310837101, 0.001252428804023645329, 0.1481637788186402540},
        // No recombinant: the peak at 0, the interval from there.
        {0, 62, 0.0, 18.66385973116683410, 0.0, 0.03645729491658004295},
        // No nonrecombinant, and RF > 0.5: the peak at the range's end,
        // 0 there; 5 log10(2 theta) = -1 below it.
        {5, 0, 0.5, 0.0, 0.3154786722400966247, 0.5},
        {40, 22, 0.5, 0.0, 0.4462550217462853988, 0.5},
        // No transmission at all: flat, the whole range.
        {0, 0, 0.5, 0.0, 0.0, 0.5},
    };
    for (const Case& c : cases) {
        const LodCurve curve = ComputeLodCurve(c.r, c.nr);
        const std::string name = std::to_string(c.r) + " " + std::to_string(c.nr);
        EXPECT_NEAR(curve.maxTheta, c.maxTheta, 1e-15) << name;
        EXPECT_NEAR(curve.maxLod, c.maxLod, 1e-13 * std::max(1.0, c.maxLod)) << name;
        EXPECT_NEAR(curve.supportLow, c.low, kSupportPrecision) << name;
        EXPECT_NEAR(curve.supportHigh, c.high, kSupportPrecision) << name;
        // The peak is the run table's LOD whenever RF is in range.
        if (2 * c.r < c.r + c.nr) {
            EXPECT_EQ(curve.maxLod, LodScore(c.r, c.nr)) << name;
        }
        ASSERT_EQ(curve.theta.size(), static_cast<std::size_t>(kLodCurvePoints));
        for (int k = 0; k < kLodCurvePoints; ++k) {
            EXPECT_EQ(curve.theta[k], k / 100.0);
            EXPECT_EQ(curve.lod[k], LodAt(c.r, c.nr, k / 100.0));
            EXPECT_LE(curve.lod[k], curve.maxLod + 1e-12) << name << " at " << k;
        }
    }
}

TEST(LodCurve, CsvHasEveryPointAtFullPrecision) {
    const LodCurve curve = ComputeLodCurve(10, 52);
    std::istringstream csv(LodCurveCsv(curve));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "theta,lod");
    EXPECT_EQ(lines[1], "0,-inf");
    EXPECT_EQ(lines[51], "0.5,0");
    for (int k = 0; k < kLodCurvePoints; ++k) {
        const std::string& line = lines[static_cast<std::size_t>(k) + 1];
        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        // Read back, each number is the curve's own double.
        EXPECT_EQ(std::stod(line.substr(0, comma)), curve.theta[static_cast<std::size_t>(k)]) << line;
        if (k > 0) {
            EXPECT_EQ(std::stod(line.substr(comma + 1)), curve.lod[static_cast<std::size_t>(k)]) << line;
        }
    }
    // 0 recombinants: theta 0 has a finite score, 10 log10 2.
    const std::string noRecombinant = LodCurveCsv(ComputeLodCurve(0, 10));
    ASSERT_EQ(noRecombinant.substr(0, 12), "theta,lod\n0,");
    EXPECT_NEAR(std::stod(noRecombinant.substr(12)), 3.010299956639811952, 1e-15);
}

}  // namespace
}  // namespace linkage::results
