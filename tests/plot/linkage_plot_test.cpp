/*
 * Draws run and power charts as PNG and SVG and checks the results by pixels, by text and by
 * bytes. Data comes either from the real simulation, one RunSimulateCommand per press turned into
 * a row of statistics, or from simple formulas. The Write functions put a chart in a file and the
 * Draw functions put it in a string, and both must give the same bytes. A chart thinned while its
 * run goes on must also equal the one drawn from all rows. PNG checks count coloured and dark
 * samples and do not compare with a stored image, so they hold for different random-looking data.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "linkage_plot.h"
#include "simulate_command.h"
#include "statistics.h"

namespace linkage {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory of its own and removes it afterwards. The process id and test
// name in the path keep tests that run in parallel from sharing files.
class PlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("linkage-plot-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a killed earlier process with the same id may have left, since one test
        // checks the exact list of files.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// A real pooled run, as linkage-batch would plot it.
RunPlotData PooledRun(const char* theta, int presses, bool clearValues) {
    DemoState state;
    // The counters have to start at zero, because the run below accumulates into this one state
    // from press to press.
    ZeroCounters(state);
    RunPlotData data;
    data.theta = std::stod(theta);
    for (int p = 1; p <= presses; ++p) {
        const CommandOutcome outcome = RunSimulateCommand(state, theta, clearValues);
        const PressStatistics s = ComputePressStatistics(p, state.counters, state.ld, !outcome.error);
        data.press.push_back(p);
        data.rf.push_back(s.rf);
        // A 95% band from the normal approximation, cut to the range 0 to 1. With rf 0.1 and a
        // standard error of 0.06 the lower end is 0.1 - 0.1176, which becomes 0.
        data.rfLow.push_back(std::max(0.0, s.rf - 1.96 * s.rfStandardError));
        data.rfHigh.push_back(std::min(1.0, s.rf + 1.96 * s.rfStandardError));
        // The vectors must stay equally long, so a press without a chi-square adds NaN as a gap
        // and is not skipped.
        data.chiSquare.push_back(s.chiSquare.value_or(std::nan("")));
    }
    return data;
}

// Smooth made-up curves that need no simulation: at 40 pedigrees ldDetected is 1 - 1/e, about
// 0.63, while linkageDetected reaches its cap of 1 at 3.
PowerPlotData SomePower(int pedigrees) {
    PowerPlotData data;
    data.theta = 0.2;
    data.replicates = 100;
    for (int n = 1; n <= pedigrees; ++n) {
        data.pedigrees.push_back(n);
        data.ldDetected.push_back(1.0 - std::exp(-n / 40.0));
        data.linkageDetected.push_back(std::min(1.0, n / 3.0));
    }
    return data;
}

// Lines and the band are drawn in colour; background, text, axes and grid
// are white or grey.
int ColouredPixels(const QImage& image, int top, int bottom) {
    int count = 0;
    // Every second row and column is sampled, a quarter of the pixels, and the callers' thresholds
    // count these samples. A full 1280 by 720 image gives 640 * 360 = 230,400.
    for (int y = top; y < bottom; y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (QColor(image.pixel(x, y)).hsvSaturation() > 80) ++count;
        }
    }
    return count;
}

// An ASSERT here returns from this helper only; the calling test goes on, with the failure
// recorded.
void ExpectPngPlot(const std::string& path, bool twoPanels) {
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path), "PNG")) << path;
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.height(), 720);
    for (QPoint corner : {QPoint(2, 2), QPoint(1277, 2), QPoint(2, 717), QPoint(1277, 717)}) {
        EXPECT_EQ(QColor(image.pixel(corner)), QColor(Qt::white)) << corner.x() << "," << corner.y();
    }
    // Each half is counted separately, so an empty panel can't be hidden by a full one.
    if (twoPanels) {
        EXPECT_GT(ColouredPixels(image, 0, 360), 500) << "top panel";
        EXPECT_GT(ColouredPixels(image, 360, 720), 500) << "bottom panel";
    } else {
        EXPECT_GT(ColouredPixels(image, 0, 720), 1000);
    }
    // Text and axes: dark pixels as well.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            // value() is the largest of the three colour channels, so a bright coloured line does
            // not count as dark.
            if (QColor(image.pixel(x, y)).value() < 80) ++dark;
        }
    }
    EXPECT_GT(dark, 500);
}

// Binary mode keeps the bytes unchanged, which the comparisons with charts drawn in memory need.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Checks for fixed pieces of text and does not parse the XML. The pixel size and the viewBox must
// agree, so one drawing unit is one pixel.
void ExpectSvgPlot(const std::string& path) {
    const std::string svg = Slurp(path);
    ASSERT_FALSE(svg.empty()) << path;
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("width=\"1280px\" height=\"720px\""), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 1280 720\""), std::string::npos);
    EXPECT_NE(svg.find("Liberation Sans"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);  // the series
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(PlotFormatFromPath, ByExtensionInAnyCase) {
    struct Case {
        const char* path;
        std::optional<PlotFormat> format;
    };
    // Only the last extension of the file name counts: a.b.Png is PNG, but plot.png.txt is neither
    // format. A bare "png" has no extension, and a dot in a directory name is not one.
    const Case cases[] = {
        {"run.svg", PlotFormat::Svg},   {"out/RUN.SVG", PlotFormat::Svg}, {"a.b.Png", PlotFormat::Png},
        {"power.png", PlotFormat::Png}, {"power.pdf", std::nullopt},      {"png", std::nullopt},
        {"plot.png.txt", std::nullopt}, {"dir.svg/plot", std::nullopt},   {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PlotFormatFromPath(c.path), c.format) << c.path;
}

TEST_F(PlotTest, RunPlotInBothFormats) {
    const RunPlotData data = PooledRun("0.2", 60, false);
    std::string error;
    ASSERT_TRUE(WriteRunPlot(Path("run.png"), PlotFormat::Png, data, &error)) << error;
    ASSERT_TRUE(WriteRunPlot(Path("run.svg"), PlotFormat::Svg, data, &error)) << error;
    ExpectPngPlot(Path("run.png"), true);
    ExpectSvgPlot(Path("run.svg"));
}

// Each press alone: some tables have an empty row or column, whose
// chi-square is missing from the series.
TEST_F(PlotTest, RunPlotWithUndefinedChiSquareAndASinglePress) {
    RunPlotData data = PooledRun("0.05", 40, true);
    // Forces a gap at the fourth press, so the case is covered even if no simulated table lacks a
    // chi-square.
    data.chiSquare[3] = std::nan("");
    std::string error;
    ASSERT_TRUE(WriteRunPlot(Path("gaps.png"), PlotFormat::Png, data, &error)) << error;
    ExpectPngPlot(Path("gaps.png"), true);

    // One press gives no line segment to draw, yet both panels must still show enough colour to
    // pass.
    const RunPlotData one = PooledRun("0.2", 1, false);
    ASSERT_TRUE(WriteRunPlot(Path("one.png"), PlotFormat::Png, one, &error)) << error;
    ExpectPngPlot(Path("one.png"), true);
}

TEST_F(PlotTest, PowerPlotInBothFormats) {
    const PowerPlotData data = SomePower(200);
    std::string error;
    ASSERT_TRUE(WritePowerPlot(Path("power.png"), PlotFormat::Png, data, &error)) << error;
    ASSERT_TRUE(WritePowerPlot(Path("power.svg"), PlotFormat::Svg, data, &error)) << error;
    ExpectPngPlot(Path("power.png"), false);
    ExpectSvgPlot(Path("power.svg"));
}

// The title counts the runs in words a reader expects: one run, not "1 runs".
TEST_F(PlotTest, PowerTitleCountsRuns) {
    const struct {
        std::int64_t replicates;
        const char* title;
    } cases[] = {{1, "1 run for each number"}, {2, "2 runs for each number"}, {100, "100 runs for each number"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PowerPlotTitle("0.2", c.replicates), std::string("How many pedigrees? θ = 0.2, ") + c.title);
    }
}

// A million presses are thinned: the drawing stays small and keeps the
// extremes, so a single spike is still there.
TEST_F(PlotTest, MillionPointsAreThinned) {
    RunPlotData data;
    data.theta = 0.2;
    constexpr int kPoints = 1'000'000;
    for (int p = 1; p <= kPoints; ++p) {
        data.press.push_back(p);
        data.rf.push_back(0.2);
        data.rfLow.push_back(0.19);
        data.rfHigh.push_back(0.21);
        data.chiSquare.push_back(1.0);
    }
    // The index is zero-based, so the spike belongs to press 654,322.
    data.chiSquare[654'321] = 50.0;
    std::string error;
    ASSERT_TRUE(WriteRunPlot(Path("big.svg"), PlotFormat::Svg, data, &error)) << error;
    // Under 3 bytes for each of the million presses, far too little to hold the coordinates of
    // every point.
    EXPECT_LT(fs::file_size(Path("big.svg")), 3'000'000u);
    ASSERT_TRUE(WriteRunPlot(Path("big.png"), PlotFormat::Png, data, &error)) << error;
    QImage image(QString::fromStdString(Path("big.png")));
    ASSERT_FALSE(image.isNull());
    // The spike reaches well above the 3.841 line: coloured pixels in the
    // upper part of the bottom panel's plot area near x = 65% of the width.
    int spike = 0;
    for (int y = 470; y < 560; ++y) {
        for (int x = 700; x < 900; ++x) {
            if (QColor(image.pixel(x, y)).hsvSaturation() > 80) ++spike;
        }
    }
    EXPECT_GT(spike, 20);
}

// A run thinned while it runs draws the very chart that all its rows draw,
// short (nothing thinned) or long.
TEST_F(PlotTest, RunThinnedWhileRunningDrawsTheSameChart) {
    for (int presses : {60, 9'000}) {
        DemoState state;
        ZeroCounters(state);
        RunPlotData whole;
        whole.theta = 0.1;
        results::RunPlotThinning thinning(whole.theta, static_cast<std::size_t>(presses));
        for (int p = 1; p <= presses; ++p) {
            // The short run clears the counters' values between presses and the long run pools
            // them, so the two passes also differ in the data they draw.
            const CommandOutcome outcome = RunSimulateCommand(state, "0.1", presses < 100);
            const PressStatistics row = ComputePressStatistics(p, state.counters, state.ld, !outcome.error);
            // Both collectors get the same row, so a difference between the charts can come only
            // from the thinning.
            results::AddRunRow(whole, row);
            thinning.Add(row);
        }
        std::string thinBytes, wholeBytes, error;
        ASSERT_TRUE(DrawRunPlot(PlotFormat::Svg, thinning.Finish(), &thinBytes, &error)) << error;
        ASSERT_TRUE(DrawRunPlot(PlotFormat::Svg, whole, &wholeBytes, &error)) << error;
        // Guards the comparison below, which two empty strings would also pass.
        EXPECT_NE(thinBytes.find("<svg"), std::string::npos);
        EXPECT_EQ(thinBytes, wholeBytes) << presses << " presses";
    }
}

// Drawn in memory, a chart is the very file that writing it by name gives.
TEST_F(PlotTest, DrawnBytesAreTheFilesContent) {
    std::string error;
    for (const auto& [name, format] : {std::pair{"power.png", PlotFormat::Png}, {"power.svg", PlotFormat::Svg}}) {
        std::string bytes;
        ASSERT_TRUE(DrawPowerPlot(format, SomePower(50), &bytes, &error)) << error;
        ASSERT_TRUE(WritePowerPlot(Path(name), format, SomePower(50), &error)) << error;
        EXPECT_EQ(bytes, Slurp(Path(name))) << name;
    }
    std::string png;
    // The run is simulated twice, each time from a fresh DemoState, so the byte comparison also
    // needs the simulation to repeat itself exactly.
    ASSERT_TRUE(DrawRunPlot(PlotFormat::Png, PooledRun("0.2", 30, false), &png, &error)) << error;
    ASSERT_TRUE(WriteRunPlot(Path("run.png"), PlotFormat::Png, PooledRun("0.2", 30, false), &error)) << error;
    EXPECT_EQ(png, Slurp(Path("run.png")));
    EXPECT_EQ(png.rfind("\x89PNG", 0), 0u);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir_)) written.push_back(entry.path().filename().string());
    // directory_iterator gives names in no fixed order.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"power.png", "power.svg", "run.png"})) << "nothing else is written";
}

// The message has to name the path and stay on one line, and a failed write must leave no file
// behind.
TEST_F(PlotTest, UnwritablePathFailsWithOneLine) {
    const std::string path = Path("no-such-dir/run.png");
    std::string error;
    EXPECT_FALSE(WriteRunPlot(path, PlotFormat::Png, PooledRun("0.2", 3, false), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_FALSE(fs::exists(path));

    // Without this, the message from the first failure would satisfy the check on the second.
    error.clear();
    EXPECT_FALSE(WritePowerPlot(Path("no-such-dir/power.svg"), PlotFormat::Svg, SomePower(5), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace linkage
