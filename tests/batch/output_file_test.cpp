/*
 * Checks the life of an OutputFile on the real file system: text goes to a temporary file beside
 * the target, Commit moves it into place, and an object dropped without a commit, or whose commit
 * fails, leaves no temporary file behind. Each test works in its own ScratchDir and compares the
 * directory's entries, so a stray file shows up as well as wrong content.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "batch_error.h"
#include "output_file.h"
#include "program_run.h"

namespace linkage::batch {
namespace {

using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;

TEST(OutputFile, TargetKeepsItsOldContentUntilCommit) {
    const ScratchDir dir;
    const auto target = dir.path() / "table.csv";
    WriteFile(target, "old\n");
    {
        OutputFile file(target.string());
        file.Write("new ");
        file.Write("content\n");
        file.Close();
        EXPECT_EQ(ReadFile(target), "old\n");
        EXPECT_EQ(dir.Entries().size(), 2u) << "the temporary file sits beside the target";
        file.Commit();
    }
    EXPECT_EQ(ReadFile(target), "new content\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"table.csv"});

    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the expected mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "a new output gets the umask's permissions, not mkstemp's 0600";
}

TEST(OutputFile, AbandonedFileLeavesNothing) {
    const ScratchDir dir;
    {
        OutputFile file((dir.path() / "out.svg").string());
        file.Write("half");
    }
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(OutputFile, FailedCommitRemovesTheTemporaryFile) {
    const ScratchDir dir;
    const auto target = dir.path() / "out.csv";
    OutputFile file(target.string());
    file.Write("rows\n");
    // The target becomes a non-empty directory while the work runs, so the
    // rename at the end fails.
    std::filesystem::create_directory(target);
    WriteFile(target / "inside", "x");
    try {
        file.Commit();
        FAIL() << "rename over a directory succeeded";
    } catch (const BatchError& error) {
        // Searching backwards from position 0 makes this a prefix test, which leaves the reason
        // after the colon open.
        EXPECT_EQ(std::string(error.what()).rfind("cannot write '" + target.string() + "': ", 0), 0u) << error.what();
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.csv"});
    EXPECT_EQ(ReadFile(target / "inside"), "x");
}

TEST(OutputFile, UncreatableFilesFailAtOnce) {
    const ScratchDir dir;
    // The first path lacks its parent directory, the second is itself a directory.
    for (const auto& path : {dir.path() / "missing" / "out.csv", dir.path()}) {
        EXPECT_THROW(OutputFile file(path.string()), BatchError) << path;
    }
    EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
}  // namespace linkage::batch
