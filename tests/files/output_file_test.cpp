/*
 * Drives OutputFile against a real scratch directory and checks what other processes would see
 * there. Content goes in through Write, and Commit puts it at the target; a regular target is
 * written to a hidden temporary file beside it and then renamed into place, while a device or FIFO
 * is written directly. The tests look at the directory before Commit, after it, after it fails and
 * when it is not called, comparing content, mode, owner and leftover names. Failures arrive as
 * FileError, whose message starts with the path as the caller spelled it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "file_error.h"
#include "output_file.h"
#include "program_run.h"

namespace linkage::files {
namespace {

namespace fs = std::filesystem;
using batch::test_support::ReadFile;
using batch::test_support::ScratchDir;
using batch::test_support::WriteFile;

// Uses lstat, so a symbolic link is reported as itself and not as its target. A failed call
// records a test failure and returns the zeroed struct, so callers do not read indeterminate
// fields.
struct stat Lstat(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// The mask can only be read by setting it, so it is cleared for a moment and put back. It belongs
// to the whole process: a file that another thread created between the two calls would get
// unmasked permissions.
mode_t Umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST(OutputFile, TargetKeepsItsOldContentUntilCommit) {
    const ScratchDir dir;
    const auto target = dir.path() / "table.csv";
    WriteFile(target, "old\n");
    {
        OutputFile file(target.string());
        file.Write("new ");
        file.Write("content\n");
        file.Finish();
        // Finish alone must not publish anything: the new text is complete, yet readers of the
        // target still get the old text.
        EXPECT_EQ(ReadFile(target), "old\n");
        const std::vector<std::string> entries = dir.Entries();
        ASSERT_EQ(entries.size(), 2u) << "the temporary file sits beside the target";
        // Index 0 relies on Entries giving sorted names, where '.' comes before 't'. A result of 0
        // from rfind with start 0 means the name begins with that prefix.
        EXPECT_EQ(entries[0].rfind(".table.csv.", 0), 0u) << entries[0];
        file.Commit();
    }
    EXPECT_EQ(ReadFile(target), "new content\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"table.csv"});
}

// The temporary file is private while it is written; the finished file
// gets the permissions a new file gets, or keeps the old file's.
TEST(OutputFile, ModesWhileWritingAndAfter) {
    const ScratchDir dir;
    OutputFile fresh((dir.path() / "new.csv").string());
    fresh.Write("x");
    const std::vector<std::string> entries = dir.Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The mask 07777 drops the file type bits and keeps the permissions with setuid, setgid and
    // sticky.
    EXPECT_EQ(Lstat(dir.path() / entries[0]).st_mode & 07777, 0600u);
    fresh.Commit();
    // With a umask of 022, for example, this expects 0666 & ~022 = 0644.
    EXPECT_EQ(Lstat(dir.path() / "new.csv").st_mode & 07777, 0666 & ~Umask());

    // 0755 has execute bits and so can't come from the 0666 default, and 0600 is also the
    // temporary file's own mode. Each pass overwrites the same kept.csv.
    for (const mode_t mode : {0640u, 0755u, 0600u, 0604u}) {
        const auto target = dir.path() / "kept.csv";
        WriteFile(target, "old");
        // chmod ignores the umask, so the old file has exactly the mode under test.
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        OutputFile file(target.string());
        file.Write("new");
        file.Commit();
        EXPECT_EQ(Lstat(target).st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(ReadFile(target), "new");
    }
}

// Giving a file to another user needs root; a build configured by another
// user leaves this case out and says so (CMakeLists.txt).
TEST(OutputFile, OwnerAndGroupKeptWhereAllowed) {
    ASSERT_EQ(::geteuid(), 0u) << "giving a file to another user needs root";
    const ScratchDir dir;
    const auto target = dir.path() / "theirs.csv";
    WriteFile(target, "old");
    // An id other than root's 0: a file newly made by this root process would normally belong to
    // user 0, so the ids checked below must have been copied from the old file.
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    OutputFile file(target.string());
    file.Write("new");
    file.Commit();
    const struct stat info = Lstat(target);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A link is followed and stays a link: relative, absolute, chained, and one
// that names a file yet to be made.
TEST(OutputFile, SymbolicLinksAreFollowed) {
    const ScratchDir dir;
    fs::create_directory(dir.path() / "real");
    WriteFile(dir.path() / "real" / "a.csv", "old");
    // A relative link target is resolved from the link's own directory, not from the working
    // directory. The chained link adds an absolute step in front of this relative one.
    fs::create_symlink("real/a.csv", dir.path() / "relative");
    fs::create_symlink(dir.path() / "relative", dir.path() / "chained");
    fs::create_symlink("real/b.csv", dir.path() / "dangling");
    for (const char* link : {"relative", "chained"}) {
        OutputFile file((dir.path() / link).string());
        // The link's name serves as the content, so the second pass cannot succeed on what the
        // first pass wrote.
        file.Write(link);
        file.Commit();
        EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
        EXPECT_EQ(ReadFile(dir.path() / "real" / "a.csv"), link);
    }
    OutputFile file((dir.path() / "dangling").string());
    file.Write("made");
    file.Commit();
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
    EXPECT_EQ(ReadFile(dir.path() / "real" / "b.csv"), "made");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"chained", "dangling", "real", "relative"}));
    EXPECT_EQ(fs::directory_iterator(dir.path() / "real")->path().filename().string().front(), 'a');
}

// Renaming a temporary file over a device or FIFO would replace the node itself with a regular
// file, so for these replaces() is false and the node must keep its type afterwards.
TEST(OutputFile, DevicesAndFifosAreWrittenInPlace) {
    {
        OutputFile null("/dev/null");
        EXPECT_FALSE(null.replaces());
        null.Write("gone");
        null.Commit();
    }
    EXPECT_TRUE(S_ISCHR(Lstat("/dev/null").st_mode));

    const ScratchDir dir;
    const auto fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for reading blocks until a writer opens it, and the other way round, so the
    // reader needs its own thread.
    std::thread reader([&] { received = ReadFile(fifo); });
    try {
        OutputFile file(fifo.string());
        EXPECT_FALSE(file.replaces());
        file.Write("through the pipe\n");
        file.Commit();
    } catch (const FileError& error) {
        ADD_FAILURE() << error.message();
        // If OutputFile fails, the reader may still be blocked in its open. Opening and closing
        // the write end gives it end of file, so join can return. O_NONBLOCK makes this open fail,
        // not wait, when there is no reader.
        const int release = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // frees the waiting reader
        if (release >= 0) ::close(release);
    }
    // The thread writes to received, so it may be read only after join.
    reader.join();
    EXPECT_EQ(received, "through the pipe\n");
    EXPECT_TRUE(S_ISFIFO(Lstat(fifo).st_mode));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pipe"});
}

// Leaving the scope without Commit must discard the temporary file and create no target.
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
    fs::create_directory(target);
    WriteFile(target / "inside", "x");
    try {
        file.Commit();
        FAIL() << "rename over a directory succeeded";
    } catch (const FileError& error) {
        EXPECT_EQ(error.message().rfind("cannot write '" + target.string() + "': ", 0), 0u) << error.message();
    }
    // The OutputFile is still in scope here, so the failed Commit itself has to remove the
    // temporary file; the destructor has not run yet.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.csv"});
    EXPECT_EQ(ReadFile(target / "inside"), "x");
}

// The constructor has to throw, before any Write, so that a long computation does not run for a
// file that can't be made. The message repeats the path as given, even with its trailing slash.
TEST(OutputFile, UncreatableFilesFailAtOnce) {
    const ScratchDir dir;
    fs::create_symlink("loop", dir.path() / "loop");
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {dir.path() / "missing" / "out.csv", "No such file or directory"},
        {dir.path(), "Is a directory"},
        {dir.path().string() + "/", "Is a directory"},
        {dir.path() / "loop", "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        try {
            OutputFile file(c.path.string());
            ADD_FAILURE() << c.path << " opened";
        } catch (const FileError& error) {
            EXPECT_EQ(error.message(), "cannot write '" + c.path.string() + "': " + c.reason);
        }
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"loop"});
}

// Names of one file have one identity; a file yet to be made is known by
// its directory and name.
TEST(OutputFile, IdentityTellsNamesOfOneFileApart) {
    const ScratchDir dir;
    WriteFile(dir.path() / "a.csv", "");
    fs::create_hard_link(dir.path() / "a.csv", dir.path() / "hard.svg");
    fs::create_symlink("a.csv", dir.path() / "soft.svg");
    fs::create_directory(dir.path() / "sub");
    // The auto return type copies the identity out before the temporary OutputFile is destroyed.
    // Nothing is committed, so asking for the identity of new.svg does not create it for the later
    // comparisons.
    const auto identity = [](const fs::path& path) { return OutputFile(path.string()).identity(); };
    EXPECT_EQ(identity(dir.path() / "a.csv"), identity(dir.path() / "hard.svg"));
    EXPECT_EQ(identity(dir.path() / "a.csv"), identity(dir.path() / "soft.svg"));
    // The same directory spelled in two ways; sub has to exist for the path through ".." to
    // resolve.
    EXPECT_EQ(identity(dir.path() / "new.svg"), identity(dir.path() / "sub" / ".." / "new.svg"));
    EXPECT_NE(identity(dir.path() / "new.svg"), identity(dir.path() / "sub" / "new.svg"));
    EXPECT_NE(identity(dir.path() / "new.svg"), identity(dir.path() / "a.csv"));
}

}  // namespace
}  // namespace linkage::files
