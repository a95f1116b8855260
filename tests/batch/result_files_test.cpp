/*
 * Pins down when result files may appear under their names. A test hands CSV text to WriteCsv, in
 * one or more calls, and then calls Commit with a callback that draws the chart; old contents may
 * be replaced only once that callback has returned normally. The tests work in a ScratchDir and
 * check the whole list of its entries, so a leftover temporary file fails them as surely as a
 * wrong text.
 */
#include <gtest/gtest.h>

#include "batch_error.h"
#include "program_run.h"
#include "result_files.h"

namespace linkage::batch {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;

// The process's working directory moved to `path` for a scope.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& path) : before_(fs::current_path()) { fs::current_path(path); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    ~WorkingDirectory() { fs::current_path(before_); }

private:
    // Filled before the constructor's body changes directory, so it holds the old one.
    fs::path before_;
};

TEST(ResultFiles, CsvAloneIsCommitted) {
    const ScratchDir dir;
    const fs::path csv = dir.path() / "run.csv";
    WriteFile(csv, "old\n");
    ResultFiles files(csv.string(), std::nullopt);
    EXPECT_FALSE(files.HasPlot());
    files.WriteCsv("a,b\n");
    // FAIL leaves only the lambda, not the test, but still marks the test as failed.
    files.Commit([](PlotFile&) { FAIL() << "no plot to draw"; });
    EXPECT_EQ(ReadFile(csv), "a,b\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"run.csv"});
}

// With neither option nothing may land anywhere, the working directory
// included (where a default name would), and there is no chart to draw.
TEST(ResultFiles, NoFilesAskedForWritesNoneAndDrawsNothing) {
    const ScratchDir dir;
    bool drawn = false;
    {
        // At the closing brace files is destroyed first and the old working directory restored
        // second. Whatever files does at its end thus still happens inside the scratch directory,
        // which is no longer the current one when it is removed.
        const WorkingDirectory inside(dir.path());
        ResultFiles files(std::nullopt, std::nullopt);
        EXPECT_FALSE(files.HasPlot());
        files.WriteCsv("dropped\n");
        files.Commit([&drawn](PlotFile&) { drawn = true; });
    }
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(dir.Entries().empty());
}

#if defined(LINKAGE_HAVE_PLOTS)

// Both files replace what was under their names: the CSV's text and the
// chart the draw rendered.
TEST(ResultFiles, CsvAndPlotAreCommittedTogether) {
    const ScratchDir dir;
    WriteFile(dir.path() / "run.csv", "old csv\n");
    WriteFile(dir.path() / "run.svg", "old svg\n");
    ResultFiles files((dir.path() / "run.csv").string(), (dir.path() / "run.svg").string());
    EXPECT_TRUE(files.HasPlot());
    files.WriteCsv("press,rf\n");
    files.WriteCsv("1,0.5\n");
    bool drawn = false;
    files.Commit([&drawn](PlotFile& plot) {
        drawn = true;
        RunPlotData data;
        data.theta = 0.2;
        data.press = {1, 2};
        data.rf = {0.5, 0.25};
        data.rfLow = {0.25, 0.125};
        data.rfHigh = {0.75, 0.375};
        data.chiSquare = {1.0, 2.0};
        plot.RenderRun(std::move(data));
    });
    EXPECT_TRUE(drawn);
    EXPECT_EQ(ReadFile(dir.path() / "run.csv"), "press,rf\n1,0.5\n");
    const std::string svg = ReadFile(dir.path() / "run.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos) << svg.substr(0, 200);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"run.csv", "run.svg"}));
}

// A chart that cannot be drawn keeps the finished CSV from its name too.
TEST(ResultFiles, FailedPlotLeavesBothTargetsAsTheyWere) {
    const ScratchDir dir;
    WriteFile(dir.path() / "run.csv", "old csv\n");
    WriteFile(dir.path() / "run.svg", "old svg\n");
    {
        ResultFiles files((dir.path() / "run.csv").string(), (dir.path() / "run.svg").string());
        EXPECT_TRUE(files.HasPlot());
        files.WriteCsv("new\n");
        // The exception must pass through Commit to the caller. The brace below then destroys
        // files, so the checks after it also see whether anything was left behind.
        EXPECT_THROW(files.Commit([](PlotFile&) { throw BatchError("cannot draw"); }), BatchError);
    }
    EXPECT_EQ(ReadFile(dir.path() / "run.csv"), "old csv\n");
    EXPECT_EQ(ReadFile(dir.path() / "run.svg"), "old svg\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"run.csv", "run.svg"}));
}

TEST(ResultFiles, OneFileByTwoNamesIsRefused) {
    const ScratchDir dir;
    WriteFile(dir.path() / "a.svg", "old\n");
    fs::create_hard_link(dir.path() / "a.svg", dir.path() / "b.svg");
    // One file named in three ways: the same path twice; two hard links, which no comparison of
    // path texts can detect; and two spellings of a file that does not exist yet, so there is
    // nothing on disk to compare.
    for (const auto& [csv, plot] : {std::pair{"a.svg", "a.svg"}, {"a.svg", "b.svg"}, {"new.svg", "./new.svg"}}) {
        try {
            ResultFiles files((dir.path() / csv).string(), (dir.path() / plot).string());
            // Non-fatal, so the remaining pairs are still tried.
            ADD_FAILURE() << csv << " and " << plot << " accepted";
        } catch (const BatchError& error) {
            EXPECT_NE(error.message().find("name the same file"), std::string::npos) << error.message();
        }
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.svg", "b.svg"})) << csv << " and " << plot;
    }
    EXPECT_EQ(ReadFile(dir.path() / "a.svg"), "old\n");
}

#endif

}  // namespace
}  // namespace linkage::batch
