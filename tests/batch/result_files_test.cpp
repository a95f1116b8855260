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

TEST(ResultFiles, CsvAloneIsCommitted) {
    const ScratchDir dir;
    const fs::path csv = dir.path() / "run.csv";
    WriteFile(csv, "old\n");
    ResultFiles files(csv.string(), std::nullopt);
    EXPECT_FALSE(files.HasPlot());
    files.WriteCsv("a,b\n");
    files.Commit([](PlotFile&) { FAIL() << "no plot to draw"; });
    EXPECT_EQ(ReadFile(csv), "a,b\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"run.csv"});
}

TEST(ResultFiles, NoFilesIsNothingToDo) {
    ResultFiles files(std::nullopt, std::nullopt);
    files.WriteCsv("dropped");
    EXPECT_NO_THROW(files.Commit([](PlotFile&) { FAIL() << "no plot to draw"; }));
}

#if defined(LINKAGE_HAVE_PLOTS)

// A chart that cannot be drawn keeps the finished CSV from its name too.
TEST(ResultFiles, FailedPlotLeavesBothTargetsAsTheyWere) {
    const ScratchDir dir;
    WriteFile(dir.path() / "run.csv", "old csv\n");
    WriteFile(dir.path() / "run.svg", "old svg\n");
    {
        ResultFiles files((dir.path() / "run.csv").string(), (dir.path() / "run.svg").string());
        EXPECT_TRUE(files.HasPlot());
        files.WriteCsv("new\n");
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
    for (const auto& [csv, plot] : {std::pair{"a.svg", "a.svg"}, {"a.svg", "b.svg"}, {"new.svg", "./new.svg"}}) {
        try {
            ResultFiles files((dir.path() / csv).string(), (dir.path() / plot).string());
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
