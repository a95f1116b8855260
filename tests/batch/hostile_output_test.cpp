// The built linkage-batch under the conditions a careless or hostile user
// creates: odd output files, two names for one file, signals, closed pipes,
// full disks, overlong and unprintable input. Each case runs in a scratch
// directory and checks the exit status, the message, what the target is
// afterwards and that no temporary file remains.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace linkage::batch::test_support {
namespace {

namespace fs = std::filesystem;

// Kept as a std::string because the tests both start it directly and splice it, through Quoted(),
// into shell lines.
const std::string kProgram = LINKAGE_BATCH_PROGRAM;
// Owns the "other user" files and is the named user in the ACLs below. The setpriv arguments in
// the table loop spell the same number as text, so the two must change together.
constexpr uid_t kNobody = 65534;
// Just the start of the header line, up to a comma. The tests compare it as a prefix, so columns
// added further right do not disturb them.
const std::string kCsvHeader = "press,recombinants,nonrecombinants,rf,";

// Root passes permission checks that stop other users, and can make device nodes and give files
// away. Cases ask this to choose a set-up that tests the same thing either way.
bool IsRoot() { return ::geteuid() == 0; }

#if defined(LINKAGE_HAVE_PLOTS)
// Rows that draw are skipped at run time when this is false. As a constant, rather than an #if
// around the rows, it keeps them compiled in both kinds of build.
constexpr bool kPlots = true;
#else
constexpr bool kPlots = false;                       // --plot is refused before anything else
#endif

// Does not follow a symbolic link, so a type or mode read here belongs to the name itself. If the
// call fails, the failure is recorded and a zeroed struct comes back, so a later mode check
// compares against 0 instead of stray memory.
struct stat Lstat(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Finds the program's temporaries by their leading dot. The iterator leaves out "." and "..", so a
// clean directory gives an empty list. It does not descend: a case that writes into a subdirectory
// has to pass that one itself.
std::vector<std::string> Hidden(const fs::path& dir) {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().front() == '.') hidden.push_back(entry.path().filename());
    }
    return hidden;
}

std::vector<std::string> Hidden(const ScratchDir& dir) { return Hidden(dir.path()); }

// Runs a shell command line; standard output and error are captured.
ProgramResult Shell(const std::string& command, const fs::path& cwd = {}) {
    ProgramRun run;
    run.args = {"-c", command};
    run.cwd = cwd;
    // It must be bash: the command lines use PIPESTATUS and $'...' strings, which a plain sh may
    // not have.
    return RunProgram("/bin/bash", run);
}

// Single quotes keep the shell from expanding anything in a path. The text itself must hold no
// single quote, since that would end the quoting early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// One row of the table: files to prepare, a command to run and what must hold afterwards. Rows are
// written both by position and by field name, and named fields must follow the declaration order,
// so a new field belongs at the end with a default.
struct FileCase {
    const char* name;
    std::function<void(const fs::path&)> prepare = {};  // makes the files in the scratch directory
    // Two kinds of element do not reach the program as written: one that begins with ">" or ">>"
    // redirects standard output, and a leading "-c" turns the row into a bash command line.
    std::vector<std::string> args;                      // "@" stands for the scratch directory
    int exitCode;
    std::string message = {};  // part of the one line on standard error; "" for none
    std::function<void(const fs::path&, const ProgramResult&)> check = {};
    // Takes effect when the tests run as root. Otherwise the runner is already unprivileged and
    // the program is started directly.
    bool asNobody = false;  // run as an unprivileged user
    bool needsPlots = false;
    std::vector<std::string> env = {};  // "NAME=value" for the program
    bool programInScratch = false;      // a copy of the program beside the files is run
    std::string input = {};             // standard input
};

// A POSIX ACL as the kernel stores it: version 2, then (tag, permissions,
// id) entries. Made by hand so that the test needs no ACL tools.
std::string Acl(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
    std::string acl;
    // Appends the lowest byte first. For example put(0x10, 2) adds the bytes 10 00, and put(2, 4)
    // adds 02 00 00 00.
    const auto put = [&acl](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    // An entry takes 2 + 2 + 4 = 8 bytes, so a list of five makes 4 + 5 * 8 = 44 bytes. The kernel
    // expects the entries in rising tag order, and a mask as soon as a user is named, so callers
    // must list them that way.
    for (const auto& [tag, permissions, id] : entries) put(tag, 2), put(permissions, 2), put(id, 4);
    return acl;
}
// Tags of the entry kinds. kAny fills the id of entries that name no particular user or group; it
// is stored as ff ff ff ff.
constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20, kAny = ~0u;
// Only the owner may read and write, and the user nobody by name; the mask
// shows as the group bits (0660) although the group itself has nothing.
const std::string kNarrowAcl =
    Acl({{kUserObj, 6, kAny}, {kUser, 6, kNobody}, {kGroupObj, 0, kAny}, {kMask, 6, kAny}, {kOther, 0, kAny}});

// The raw attribute bytes, comparable with what Acl() builds. The buffer holds (256 - 4) / 8 = 31
// entries. When the call fails, for instance because the file has no ACL, the result is an empty
// string, which differs from any built ACL.
std::string AccessAcl(const fs::path& path) {
    std::string acl(256, '\0');
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size());
    acl.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return acl;
}

// The common short run. Three pedigrees give a CSV of four lines, the header and three rows, which
// the FIFO test counts.
std::vector<std::string> RunArgs(std::vector<std::string> extra) {
    std::vector<std::string> args = {"run", "--theta", "0.2", "--pedigrees", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Each row gets its own scratch directory. The loop after the table prepares it, expands "@" and
// the redirections, picks the program to start, then checks exit status, message and leftovers
// before handing over to the row's own check.
TEST(HostileOutput, OutputFilesUnderOddConditions) {
    const FileCase cases[] = {
        {"a device node is written in place, not replaced",
         [](const fs::path& dir) {
             // Making a device node takes root. Without it a link to the system's null device
             // stands in, and the check below accepts both.
             if (IsRoot()) {
                 ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             } else {
                 fs::create_symlink("/dev/null", dir / "null");
             }
         },
         RunArgs({"--csv", "@/null"}), 0, "",
         [](const fs::path& dir, const ProgramResult&) {
             // stat follows the link of the unprivileged set-up, so one check serves both. Had the
             // output been renamed over the name, this would find a regular file.
             struct stat info {};
             ASSERT_EQ(::stat((dir / "null").c_str(), &info), 0);
             EXPECT_TRUE(S_ISCHR(info.st_mode));
             EXPECT_EQ(info.st_rdev, makedev(1, 3));
         }},
        {"/dev/stdout takes the CSV after the table",
         {},
         RunArgs({"--csv", "/dev/stdout"}),
         0,
         "",
         [](const fs::path&, const ProgramResult& result) {
             EXPECT_EQ(result.out.rfind("press", 0), 0u) << result.out;
             // The CSV header begins with "press" too, so the check above would also pass on CSV
             // alone. The newline before the header shows that at least one line was printed ahead
             // of it.
             EXPECT_NE(result.out.find("\n" + kCsvHeader), std::string::npos) << result.out;
         }},
        {"a symbolic link is followed and stays a link",
         [](const fs::path& dir) {
             fs::create_directory(dir / "real");
             WriteFile(dir / "real" / "run.csv", "old\n");
             ::chmod((dir / "real" / "run.csv").c_str(), 0640);
             // The target is relative, so it resolves from the link's directory and not from the
             // program's working directory.
             fs::create_symlink("real/run.csv", dir / "link.csv");
         },
         RunArgs({"--csv", "@/link.csv"}), 0, "",
         [](const fs::path& dir, const ProgramResult&) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
             EXPECT_EQ(ReadFile(dir / "real" / "run.csv").rfind(kCsvHeader, 0), 0u);
             EXPECT_EQ(Lstat(dir / "real" / "run.csv").st_mode & 07777, 0640u);
             // The loop's search for temporaries covers just the top of the scratch directory, so
             // the directory of the link's target is looked at here.
             EXPECT_EQ(fs::directory_iterator(dir / "real")->path().filename(), "run.csv");
         }},
        {"a file of another user keeps owner, group and mode",
         [](const fs::path& dir) {
             // Mode 0604 gives the group less than everybody else, which the usual umasks do not
             // produce for a new file. Finding it afterwards means the mode was carried over.
             WriteFile(dir / "theirs.csv", "old\n");
             ::chmod((dir / "theirs.csv").c_str(), 0604);
             if (IsRoot()) {
                 // Giving a file away takes root. Without it the row still checks the mode and the
                 // content, but the owner is the runner's own.
                 ASSERT_EQ(::chown((dir / "theirs.csv").c_str(), kNobody, kNobody), 0);
             }
         },
         RunArgs({"--csv", "@/theirs.csv"}), 0, "",
         [](const fs::path& dir, const ProgramResult&) {
             const struct stat info = Lstat(dir / "theirs.csv");
             EXPECT_TRUE(S_ISREG(info.st_mode));
             EXPECT_EQ(info.st_mode & 07777, 0604u);
             if (IsRoot()) {
                 EXPECT_EQ(info.st_uid, kNobody);
                 EXPECT_EQ(info.st_gid, kNobody);
             }
             EXPECT_EQ(ReadFile(dir / "theirs.csv").rfind(kCsvHeader, 0), 0u);
         }},
        {"a file that may not be written is refused untouched",
         [](const fs::path& dir) {
             WriteFile(dir / "locked.csv", "old\n");
             ::chmod((dir / "locked.csv").c_str(), 0444);
             // The other user owns the file and may create and rename in the directory, so
             // replacing the file would succeed. The refusal must therefore come from the file's
             // own mode, 0444, and not from the directory.
             if (IsRoot()) {
                 ::chown((dir / "locked.csv").c_str(), kNobody, kNobody);
                 ::chmod(dir.c_str(), 0777);
             }
         },
         RunArgs({"--csv", "@/locked.csv"}), 2, "locked.csv': Permission denied",
         [](const fs::path& dir, const ProgramResult& result) {
             // No table was printed either, so the refusal comes before the run's first output.
             EXPECT_EQ(result.out, "");
             EXPECT_EQ(ReadFile(dir / "locked.csv"), "old\n");
             EXPECT_EQ(Lstat(dir / "locked.csv").st_mode & 07777, 0444u);
         },
         true},
        {"--csv and --plot by one name", [](const fs::path&) {},
         RunArgs({"--csv", "@/same.svg", "--plot", "@/same.svg"}), 2, "name the same file",
         [](const fs::path&, const ProgramResult&) {}, false, true},
        {"--csv and --plot by a hard link",
         [](const fs::path& dir) {
             WriteFile(dir / "a.csv", "old\n");
             // Two unlike names for one inode. Comparing the paths as text would not reveal it;
             // the identity of the files has to be compared.
             fs::create_hard_link(dir / "a.csv", dir / "b.png");
         },
         RunArgs({"--csv", "@/a.csv", "--plot", "@/b.png"}), 2, "name the same file",
         [](const fs::path& dir, const ProgramResult&) { EXPECT_EQ(ReadFile(dir / "b.png"), "old\n"); }, false, true},
        {"--csv and --plot by a symbolic link and a detour",
         [](const fs::path& dir) {
             fs::create_directory(dir / "sub");
             // The link leads to a file that does not exist yet, so there is no inode to compare.
             // The clash shows only once the link and the "sub/.." detour are resolved to new.svg.
             fs::create_symlink("sub/../new.svg", dir / "link.csv");
         },
         RunArgs({"--csv", "@/link.csv", "--plot", "@/new.svg"}), 2, "name the same file",
         [](const fs::path& dir, const ProgramResult&) { EXPECT_FALSE(fs::exists(dir / "new.svg")); }, false, true},
        {"different files beside each other are fine", [](const fs::path&) {},
         RunArgs({"--csv", "@/run.csv", "--plot", "@/run.svg"}), 0, "",
         [](const fs::path& dir, const ProgramResult&) {
             EXPECT_EQ(ReadFile(dir / "run.csv").rfind(kCsvHeader, 0), 0u);
             // Searched for anywhere in the file, because an XML declaration may come before the
             // svg element.
             EXPECT_NE(ReadFile(dir / "run.svg").find("<svg"), std::string::npos);
         },
         false, true},
        {.name = "--plot draws offscreen under a Wayland session's QT_QPA_PLATFORM",
         .args = RunArgs({"--csv", "@/run.csv", "--plot", "@/run.svg"}),
         .exitCode = 0,
         .check =
             [](const fs::path& dir, const ProgramResult&) {
                 EXPECT_EQ(ReadFile(dir / "run.csv").rfind(kCsvHeader, 0), 0u);
                 // No display answers to the name in this row's environment, so a drawing appears
                 // only if the program does without the platform the variable asks for.
                 EXPECT_NE(ReadFile(dir / "run.svg").find("<svg"), std::string::npos);
             },
         .needsPlots = true,
         .env = {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=no-such-display"}},
        {.name = "--plot draws offscreen under QT_QPA_PLATFORM=xcb without a display",
         .args = RunArgs({"--plot", "@/run.png"}),
         .exitCode = 0,
         .check = [](const fs::path& dir,
                     const ProgramResult&) { EXPECT_EQ(ReadFile(dir / "run.png").rfind("\x89PNG", 0), 0u); },
         .needsPlots = true,
         .env = {"QT_QPA_PLATFORM=xcb", "DISPLAY="}},
        {.name = "a Qt that cannot start: one line, exit 2, files untouched",
         .prepare =
             [](const fs::path& dir) {
                 // Qt reads qt.conf beside the program: no plugins at all.
                 WriteFile(dir / "qt.conf", "[Paths]\nPlugins = /no-such-directory\n");
                 // An old CSV beside the plot shows that the outputs stand or fall together: when
                 // the plot cannot be drawn, the CSV is not replaced either.
                 WriteFile(dir / "run.csv", "old\n");
             },
         .args = RunArgs({"--csv", "@/run.csv", "--plot", "@/run.svg"}),
         .exitCode = 2,
         .message = "cannot draw '",
         .check =
             [](const fs::path& dir, const ProgramResult& result) {
                 // The scratch path lies between the two fixed parts of the message and changes
                 // from run to run, so the row's message matches the first part and this the
                 // second.
                 EXPECT_NE(result.err.find("run.svg': Qt cannot start: "), std::string::npos) << result.err;
                 EXPECT_EQ(result.out, "");
                 EXPECT_EQ(ReadFile(dir / "run.csv"), "old\n");
                 EXPECT_FALSE(fs::exists(dir / "run.svg"));
             },
         .needsPlots = true,
         .programInScratch = true},
        {.name = "--csv naming the file standard output goes to (>)",
         .args = RunArgs({"--csv", "@/out.csv", ">@/out.csv"}),
         .exitCode = 2,
         .message = "out.csv' and standard output are the same file",
         .check = [](const fs::path& dir, const ProgramResult&) { EXPECT_EQ(ReadFile(dir / "out.csv"), ""); }},
        {.name = "--csv naming the file standard output appends to (>>)",
         .prepare = [](const fs::path& dir) { WriteFile(dir / "out.csv", "old\n"); },
         .args = RunArgs({"--csv", "@/out.csv", ">>@/out.csv"}),
         .exitCode = 2,
         .message = "out.csv' and standard output are the same file",
         .check = [](const fs::path& dir, const ProgramResult&) { EXPECT_EQ(ReadFile(dir / "out.csv"), "old\n"); }},
        {.name = "--plot naming the file standard output goes to, by a link",
         .prepare = [](const fs::path& dir) { fs::create_symlink("out.svg", dir / "link.svg"); },
         .args = RunArgs({"--plot", "@/link.svg", ">@/out.svg"}),
         .exitCode = 2,
         .message = "link.svg' and standard output are the same file",
         .check = [](const fs::path& dir, const ProgramResult&) { EXPECT_EQ(ReadFile(dir / "out.svg"), ""); },
         .needsPlots = true},
        {.name = "--lod-csv replaces its file whole, beside --csv",
         .prepare = [](const fs::path& dir) { WriteFile(dir / "lod.csv", "old\n"); },
         .args = RunArgs({"--csv", "@/run.csv", "--lod-csv", "@/lod.csv"}),
         .exitCode = 0,
         .check =
             [](const fs::path& dir, const ProgramResult&) {
                 EXPECT_EQ(ReadFile(dir / "run.csv").rfind(kCsvHeader, 0), 0u);
                 // The prefix stops after "0.01,". It pins the header, the minus infinity at theta
                 // 0 and the next theta, but no computed score.
                 EXPECT_EQ(ReadFile(dir / "lod.csv").rfind("theta,lod\n0,-inf\n0.01,", 0), 0u);
             }},
        {.name = "--csv and --lod-csv by one name",
         .args = RunArgs({"--csv", "@/same.csv", "--lod-csv", "@/same.csv"}),
         .exitCode = 2,
         .message = "--csv '",
         .check = [](const fs::path& dir,
                     const ProgramResult& result) {
             // Both options must be named, so the user can tell which two clash. The paths between
             // the fixed parts vary, hence the separate searches.
             EXPECT_NE(result.err.find("same.csv' and --lod-csv '"), std::string::npos) << result.err;
             EXPECT_NE(result.err.find("name the same file"), std::string::npos) << result.err;
             // The name did not exist before, so its absence shows that the clash is found before
             // any output file is created.
             EXPECT_FALSE(fs::exists(dir / "same.csv"));
         }},
        {.name = "--lod-csv and --plot by a hard link",
         .prepare =
             [](const fs::path& dir) {
                 WriteFile(dir / "a.csv", "old\n");
                 fs::create_hard_link(dir / "a.csv", dir / "b.svg");
             },
         .args = RunArgs({"--lod-csv", "@/a.csv", "--plot", "@/b.svg"}),
         .exitCode = 2,
         .message = "name the same file",
         .check = [](const fs::path& dir, const ProgramResult&) { EXPECT_EQ(ReadFile(dir / "a.csv"), "old\n"); },
         .needsPlots = true},
        {.name = "--lod-csv naming the file standard output goes to (>)",
         .args = RunArgs({"--lod-csv", "@/out.csv", ">@/out.csv"}),
         .exitCode = 2,
         .message = "--lod-csv '",
         .check =
             [](const fs::path& dir, const ProgramResult& result) {
                 EXPECT_NE(result.err.find("out.csv' and standard output are the same file"), std::string::npos)
                     << result.err;
                 // The redirection has emptied the file before the program starts. Still empty
                 // means that neither the table nor the CSV was written to it.
                 EXPECT_EQ(ReadFile(dir / "out.csv"), "");
             }},
        {.name = "a replaced file keeps its ACL, so its group gains nothing",
         .prepare =
             [](const fs::path& dir) {
                 WriteFile(dir / "acl.csv", "old\n");
                 ASSERT_EQ(::setxattr((dir / "acl.csv").c_str(), "system.posix_acl_access", kNarrowAcl.data(),
                                      kNarrowAcl.size(), 0),
                           0);
             },
         .args = RunArgs({"--csv", "@/acl.csv"}),
         .exitCode = 0,
         .check =
             [](const fs::path& dir, const ProgramResult&) {
                 EXPECT_EQ(ReadFile(dir / "acl.csv").rfind(kCsvHeader, 0), 0u);
                 // The mode alone would not tell: a file without an ACL whose group may read and
                 // write shows 0660 as well. Comparing the stored bytes shows that the group entry
                 // still grants nothing.
                 EXPECT_EQ(AccessAcl(dir / "acl.csv"), kNarrowAcl);
                 EXPECT_EQ(Lstat(dir / "acl.csv").st_mode & 07777, 0660u);
             }},
        {.name = "a new file in a directory with a default ACL gets its modes, not the umask's",
         .prepare =
             [](const fs::path& dir) {
                 fs::create_directory(dir / "shared");
                 // A default ACL does not govern the directory itself; files created inside
                 // inherit it. It grants execute to some entries, so the check can see which ones
                 // the creation mode 0666 cuts down.
                 const std::string acl = Acl({{kUserObj, 7, kAny},
                                              {kUser, 7, kNobody},
                                              {kGroupObj, 5, kAny},
                                              {kMask, 7, kAny},
                                              {kOther, 0, kAny}});
                 ASSERT_EQ(::setxattr((dir / "shared").c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0),
                           0);
             },
         .args = RunArgs({"--csv", "@/shared/new.csv"}),
         .exitCode = 0,
         .check =
             [](const fs::path& dir, const ProgramResult&) {
                 // As a file made by the shell's ">" there: 0666 within the ACL.
                 EXPECT_EQ(Lstat(dir / "shared" / "new.csv").st_mode & 07777, 0660u);
                 // Creation cuts the owner, mask and other entries by 0666: 7 becomes 6, 7 becomes
                 // 6 and 0 stays 0, which gives the mode 0660. The named user and the group keep 7
                 // and 5 as stored, and the mask limits what they may do.
                 EXPECT_EQ(AccessAcl(dir / "shared" / "new.csv"), Acl({{kUserObj, 6, kAny},
                                                                       {kUser, 7, kNobody},
                                                                       {kGroupObj, 5, kAny},
                                                                       {kMask, 6, kAny},
                                                                       {kOther, 0, kAny}}));
                 EXPECT_EQ(Hidden(dir / "shared"), std::vector<std::string>{});
             }},
        {.name = "an empty file name says so",
         .args = RunArgs({"--csv", ""}),
         .exitCode = 2,
         .message = "cannot write '': the file name is empty"},
        {.name = "a writable file in a closed directory is written in place, as by >",
         .prepare =
             [](const fs::path& dir) {
                 // Mode 0555 lets nobody but root create a temporary in this directory, while the
                 // file itself is open to all. Writing straight into the file is the one way left.
                 // The row runs unprivileged because root would pass the directory's mode.
                 fs::create_directory(dir / "closed");
                 WriteFile(dir / "closed" / "open.csv", "old\n");
                 ::chmod((dir / "closed" / "open.csv").c_str(), 0666);
                 ::chmod((dir / "closed").c_str(), 0555);
                 ::chmod(dir.c_str(), 0777);
             },
         .args = RunArgs({"--csv", "@/closed/open.csv"}),
         .exitCode = 0,
         .check =
             [](const fs::path& dir, const ProgramResult&) {
                 EXPECT_EQ(ReadFile(dir / "closed" / "open.csv").rfind(kCsvHeader, 0), 0u);
                 EXPECT_EQ(Lstat(dir / "closed" / "open.csv").st_mode & 07777, 0666u);
                 ::chmod((dir / "closed").c_str(), 0755);  // for the scratch directory's removal
             },
         .asNobody = true},
        {.name = "a script named - is standard input",
         .args = {"-"},
         .exitCode = 0,
         .check =
             [](const fs::path&, const ProgramResult& result) {
                 // The expected text holds exact counts, so the same input must give the same draw
                 // on every run. OverlongScriptLineIsRefused relies on the same result.
                 EXPECT_EQ(result.out, "10\t52\tRF = 0.16\t10\t2\t11\t9\tChi = 2.67\n");
             },
         .input = "0\t0.2\n"},
        {.name = "a file-size limit is a write error",
         .prepare = [](const fs::path& dir) { WriteFile(dir / "run.csv", "old\n"); },
         .args = {"-c", "ulimit -f 8; exec \"$0\" run --theta 0.2 --pedigrees 1000 --csv @/run.csv"},
         .exitCode = 2,
         .message = "run.csv': File too large",
         .check = [](const fs::path& dir, const ProgramResult&) { EXPECT_EQ(ReadFile(dir / "run.csv"), "old\n"); }},
        {"standard output full: exit 1, files untouched",
         [](const fs::path& dir) { WriteFile(dir / "run.csv", "old\n"); },
         {"run", "--theta", "0.2", "--pedigrees", "100000", "--csv", "@/run.csv", ">/dev/full"},
         1,
         "cannot write to standard output: No space left on device",
         [](const fs::path& dir, const ProgramResult&) { EXPECT_EQ(ReadFile(dir / "run.csv"), "old\n"); }},
    };
    for (const FileCase& c : cases) {
        if (c.needsPlots && !kPlots) continue;
        const ScratchDir dir;
        // An ASSERT that fails in here leaves just the lambda. The failure is recorded and the row
        // still runs.
        if (c.prepare) c.prepare(dir.path());
        ProgramRun run;
        std::string program = kProgram;
        // Replaces every "@", also in the middle of a shell line such as "--csv @/run.csv". The
        // search restarts from the front after each replacement, so the scratch path must contain
        // no "@" itself or the loop would not end.
        const auto inScratch = [&dir](const std::string& arg) {
            std::string expanded = arg;
            for (std::size_t at; (at = expanded.find('@')) != std::string::npos;) expanded.replace(at, 1, dir.path());
            return expanded;
        };
        for (const std::string& arg : c.args) {
            // ">>" has to be tested before ">", because it begins with ">" too: ">>@/out.csv"
            // would otherwise be taken as a truncating redirection to a file whose name starts
            // with ">".
            if (arg.rfind(">>", 0) == 0) {
                run.outPath = inScratch(arg.substr(2));
                run.outAppends = true;
            } else if (arg.rfind(">", 0) == 0) {
                run.outPath = inScratch(arg.substr(1));
            } else {
                run.args.push_back(inScratch(arg));
            }
        }
        run.env = c.env;
        run.input = c.input;
        if (c.programInScratch) {
            // The copy goes into the directory that prepare has filled, so files looked up beside
            // the program, such as qt.conf, are the row's own.
            const fs::path copy = dir.path() / "linkage-batch";
            fs::copy_file(kProgram, copy);
            program = copy.string();
        }
        // A shell line ("-c ...") runs the program as its $0.
        if (!run.args.empty() && run.args.front() == "-c") {
            // bash takes the first argument after the command text as $0. The limit is thus set in
            // the shell, and exec carries it over to the program. bash counts "ulimit -f 8" in
            // blocks of 1024 bytes, so 8192 bytes are allowed, less than 1000 rows need.
            run.args.push_back(program);
            program = "/bin/bash";
        }
        if (c.asNobody && IsRoot()) {
            if (::access("/usr/bin/setpriv", X_OK) != 0) {
                // A failure rather than a skip, so that a machine without the tool does not
                // silently lose these rows.
                ADD_FAILURE() << c.name << ": setpriv (util-linux) is needed to drop root";
                continue;
            }
            // A copy in the open scratch directory, since the build folder
            // may sit where that user cannot reach it.
            const fs::path copy = dir.path() / "linkage-batch";
            fs::copy_file(kProgram, copy);
            ::chmod(copy.c_str(), 0755);
            // Put in front, so that the line reads setpriv, its options, the copy, then the row's
            // own arguments. Clearing the supplementary groups matters: those inherited from root
            // could still open files that the user should not reach.
            run.args.insert(run.args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", copy.string()});
            program = "/usr/bin/setpriv";
        }
        const ProgramResult result = RunProgram(program, run);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        if (c.message.empty()) {
            // A row without a message demands silence: a warning on a successful run counts as a
            // failure too.
            EXPECT_EQ(result.err, "") << c.name;
        } else {
            const std::vector<std::string> lines = Lines(result.err);
            // Has to be an ASSERT, since lines[0] is read next. It ends the whole test, so the
            // rows after a failing one are not run.
            ASSERT_EQ(lines.size(), 1u) << c.name << ": " << result.err;
            EXPECT_EQ(lines[0].rfind("linkage-batch: ", 0), 0u) << c.name;
            EXPECT_NE(lines[0].find(c.message), std::string::npos) << c.name << ": " << lines[0];
        }
        EXPECT_EQ(Hidden(dir), std::vector<std::string>{}) << c.name << ": a temporary file remains";
        if (c.check) c.check(dir.path(), result);
    }
}

// A FIFO is written in place as its reader reads, never replaced.
TEST(HostileOutput, FifoIsWrittenInPlace) {
    const ScratchDir dir;
    const fs::path fifo = dir.path() / "pipe.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO waits for the other end, so the reader needs a thread of its own and has to
    // be started before the program. Reading here first, on this thread, would block for good.
    std::thread reader([&] { received = ReadFile(fifo); });
    ProgramRun run;
    run.args = RunArgs({"--csv", fifo.string()});
    const ProgramResult result = RunProgram(kProgram, run);
    // Should the program never have opened the FIFO, this frees the reader.
    const int release = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    // The non-blocking open succeeds only while a reader holds or awaits the FIFO; closing it then
    // gives that reader its end of file. If the reader has already finished, the open fails and
    // there is nothing to close.
    if (release >= 0) ::close(release);
    // The thread writes to received, so the string may be read only after the join.
    reader.join();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(received.rfind(kCsvHeader, 0), 0u) << received;
    // The header and one row for each of the three pedigrees.
    EXPECT_EQ(Lines(received).size(), 4u);
    EXPECT_TRUE(S_ISFIFO(Lstat(fifo).st_mode));
    // The full listing, not just hidden names: neither a temporary nor a second file may stand
    // beside the FIFO.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pipe.csv"});
}

// Stopped mid-run by a signal: the temporaries are gone, the old files are
// as they were, a progress bar on the terminal is erased, and the run ends by
// that signal (128 + its number). Every signal whose default ends a process
// is one a user or a system may send: a terminal's Ctrl-\, a hang-up, a
// scheduler's SIGUSR1 or SIGXFSZ, an alarm.
TEST(HostileOutput, SignalsLeaveNoTemporary) {
    // Some of these signals dump core by default; the dump is not the point.
    const struct rlimit noCore { 0, 0 };
    // The limit is set on the test process, and the programs it starts inherit it. The hard limit
    // drops to 0 as well, so an unprivileged process cannot raise it again later.
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    const struct {
        int signal;
        bool plot;
        bool terminal;  // standard error a terminal, the bar drawn
    } cases[] = {
        {SIGINT, false, true},   {SIGINT, true, false},   {SIGTERM, false, false}, {SIGTERM, true, false},
        {SIGHUP, false, true},   {SIGHUP, true, false},   {SIGQUIT, false, true},  {SIGUSR1, false, false},
        {SIGUSR2, false, false}, {SIGALRM, false, false}, {SIGXFSZ, false, false}, {SIGRTMIN, false, false},
    };
    for (const auto& [signal, plot, terminal] : cases) {
        if (plot && !kPlots) continue;
        // Copied into a string at once, because strsignal may reuse its buffer on the next call.
        const std::string context =
            std::string(strsignal(signal)) + (plot ? " with a plot" : "") + (terminal ? " at a terminal" : "");
        const ScratchDir dir;
        WriteFile(dir.path() / "run.csv", "old csv\n");
        WriteFile(dir.path() / "run.png", "old png\n");
        ProgramRun run;
        // A plot keeps the whole series in memory, so it gets a shorter run.
        run.args = {"run",
                    "--theta",
                    "0.2",
                    "--pedigrees",
                    plot ? "2000000" : "10000000",
                    "--csv",
                    (dir.path() / "run.csv").string()};
        if (plot) run.args.insert(run.args.end(), {"--plot", (dir.path() / "run.png").string()});
        run.errOnTerminal = terminal;
        run.env = {"TERM=xterm"};
        const auto started_at = std::chrono::steady_clock::now();
        StartedProgram started(kProgram, run);
        // Must hold before the kill below: a pid of 0 would signal the test's own process group,
        // and -1 every process it may signal.
        ASSERT_GT(started.pid(), 0);
        // Wait until the work is under way: the temporaries exist and the
        // CSV's has taken some rows; at a terminal, until the bar's delay of
        // a second has passed too.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // One temporary for the CSV and, with a plot, a second for the image. The loop waits for
        // exactly this number, so the signal arrives when all of them are there to be cleaned up.
        const std::size_t wanted = plot ? 2 : 1;
        bool underWay = false;
        while (!underWay && std::chrono::steady_clock::now() < deadline) {
            const std::vector<std::string> hidden = Hidden(dir);
            for (const std::string& name : hidden) {
                std::error_code ignored;
                if (hidden.size() == wanted && name.find("csv") != std::string::npos &&
                    fs::file_size(dir.path() / name, ignored) > 100000) {
                    // Two seconds leave a margin over the bar's delay of one. Without the wait the
                    // signal could arrive before there is a bar to erase.
                    underWay = !terminal || std::chrono::steady_clock::now() - started_at > std::chrono::seconds(2);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // If the run never reached that state within 20 seconds, a signal would prove nothing
        // about cleaning up, so the test stops here.
        ASSERT_TRUE(underWay) << context;
        ASSERT_EQ(::kill(started.pid(), signal), 0);
        const ProgramResult result = started.Finish();
        // For example 130 for SIGINT, number 2, and 143 for SIGTERM, number 15.
        EXPECT_EQ(result.exitCode, 128 + signal) << context << ": " << result.err;
        // Lists everything in the directory, so a leftover shows up whatever its name is.
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"run.csv", "run.png"})) << context;
        EXPECT_EQ(ReadFile(dir.path() / "run.csv"), "old csv\n") << context;
        EXPECT_EQ(ReadFile(dir.path() / "run.png"), "old png\n") << context;
        if (terminal) {
            // Checked first because the next check means little without it: it shows that there
            // was a bar to erase.
            EXPECT_NE(result.err.find('%'), std::string::npos) << context << ": no bar was drawn";
            // Return to the line start and erase to its end. These must be the last bytes, so
            // nothing may be printed after the bar is cleared.
            EXPECT_TRUE(result.err.ends_with("\r\033[K")) << context << ": the bar is left on the terminal";
        }
    }
}

// A closed pipe or a full device on standard output ends the run at once
// with one line and exit 1, endless input included; `timeout` turns a hang
// into a failure (124) instead of a stuck test.
TEST(HostileOutput, FailingStandardOutputEndsTheRun) {
    const ScratchDir dir;
    WriteFile(dir.path() / "run.csv", "old\n");
    const std::string program = Quoted(kProgram);
    const struct {
        const char* name;
        // Each command prints the program's own status, which timeout passes on. PIPESTATUS is
        // indexed by the place in the pipe: 0 where the program comes first, 1 where yes feeds it.
        // Standard error goes to the file err, apart from that number.
        std::string command;
        std::string message;
    } cases[] = {
        {"run into | head -1",
         "timeout 120 " + program +
             " run --theta 0.2 --pedigrees 10000000 --csv run.csv 2>err | head -1 >/dev/null; "
             "echo ${PIPESTATUS[0]}",
         "cannot write to standard output: Broken pipe"},
        {"power into | head -1",
         "timeout 120 " + program +
             " power --theta 0.2 --pedigrees 10000 --replicates 20 --csv run.csv 2>err | "
             "head -1 >/dev/null; echo ${PIPESTATUS[0]}",
         "cannot write to standard output: Broken pipe"},
        {"endless script into | head -1",
         "yes $'0\\t0.2' | timeout 120 " + program + " 2>err | head -1 >/dev/null; echo ${PIPESTATUS[1]}",
         "cannot write to standard output: Broken pipe"},
        {"endless script into /dev/full",
         "yes $'0\\t0.2' | timeout 120 " + program + " 2>err >/dev/full; echo ${PIPESTATUS[1]}",
         "cannot write to standard output: No space left on device"},
        {"--help into /dev/full", "timeout 120 " + program + " --help 2>err >/dev/full; echo $?",
         "cannot write to standard output: No space left on device"},
    };
    for (const auto& c : cases) {
        const ProgramResult shell = Shell(c.command, dir.path());
        // Exit 1 is a failed write. A hang would print 124 here, and a run that did not notice the
        // closed pipe would print 0.
        EXPECT_EQ(shell.out, "1\n") << c.name;
        // The file holds this command's messages alone, since "2>err" empties it each time.
        const std::vector<std::string> lines = Lines(ReadFile(dir.path() / "err"));
        ASSERT_EQ(lines.size(), 1u) << c.name << ": " << ReadFile(dir.path() / "err");
        EXPECT_EQ(lines[0], "linkage-batch: " + c.message) << c.name;
        EXPECT_EQ(ReadFile(dir.path() / "run.csv"), "old\n") << c.name;
        EXPECT_EQ(Hidden(dir), std::vector<std::string>{}) << c.name;
    }
}

// A script line is read up to 16 MiB: one without an end (/dev/zero) is
// refused by number after the lines before it, in bounded memory.
TEST(HostileOutput, OverlongScriptLineIsRefused) {
    const ScratchDir dir;
    const std::string program = Quoted(kProgram);
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit;  // the sanitizer reserves more address space than any sensible limit
#else
    // Set in the shell, so it holds for the whole pipe. A program that kept collecting the line
    // would run out of address space instead of printing the expected message.
    const std::string limit = "ulimit -v 400000; ";  // 400 MB: far less than the gigabytes unbounded reading took
#endif
    const ProgramResult zero = Shell(limit + "{ printf '0\\t0.2\\n'; cat /dev/zero; } | " + program + "; echo $?");
    EXPECT_EQ(zero.out, "10\t52\tRF = 0.16\t10\t2\t11\t9\tChi = 2.67\n2\n");
    EXPECT_EQ(zero.err, "linkage-batch: standard input, line 2: longer than 16 MiB\n");

    const ProgramResult file = Shell(program + " /dev/zero; echo $?");
    EXPECT_EQ(file.out, "2\n");
    // For a script named on the command line the message gives its quoted name in place of
    // "standard input".
    EXPECT_EQ(file.err, "linkage-batch: '/dev/zero', line 1: longer than 16 MiB\n");
}

// Standard input that cannot be read is a message, not a crash.
TEST(HostileOutput, UnreadableStandardInput) {
    // The shell can open a directory for reading, so the program does start. The error appears at
    // its first read.
    const ProgramResult result = Shell(Quoted(kProgram) + " < /; echo $?");
    EXPECT_EQ(result.out, "2\n");
    EXPECT_EQ(result.err, "linkage-batch: cannot read standard input: Is a directory\n");
}

// Echoed input keeps every byte but cannot drive the terminal: control
// characters and invalid UTF-8 come out as escapes, on both streams.
TEST(HostileOutput, EchoedInputIsEscaped) {
    ProgramRun script;
    // The explicit length keeps the nul byte in the middle, at which construction from a plain C
    // string would stop.
    script.input = std::string("0\t\x1b]0;title\x07\0after\xff\n1\t\xc3\xa9t\xc3\xa9\n\x1b[2J\t0.2\n", 35);
    ProgramResult result = RunProgram(kProgram, script);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out,
              "error: '\\x1b]0;title\\x07\\x00after\\xff' is not a valid floating point value.\n"
              "error: '\xc3\xa9t\xc3\xa9' is not a valid floating point value.\n");
    EXPECT_EQ(result.err,
              "linkage-batch: standard input, line 3: the \"Clear values\" tick must be 0 or 1, not '\\x1b[2J'\n");

    // Marks that reorder or hide text, a byte-order mark from an editor, and
    // a typed backslash that must not read as an escape.
    const struct {
        // Some literals below are split in two because a hex escape takes in all the hex digits
        // that follow: "\xbf0" would be read as one number, not as a byte and the digit 0.
        std::string input;
        std::string out;
        std::string err;
    } hidden[] = {
        {"\xef\xbb\xbf"
         "0\t0.2\n",
         "",
         "linkage-batch: standard input, line 1: the \"Clear values\" tick must be 0 or 1, not '\\xef\\xbb\\xbf0'\n"},
        {"0\t\xe2\x80\xae"
         "2.0\n",
         "error: '\\xe2\\x80\\xae"
         "2.0' is not a valid floating point value.\n",
         ""},
        {"0\t0\xe2\x80\x8b.2\xe2\x81\xa9\n",
         "error: '0\\xe2\\x80\\x8b.2\\xe2\\x81\\xa9' is not a valid floating point value.\n", ""},
        {"0\ta\\x09b\n0\ta\tb\n",
         "error: 'a\\\\x09b' is not a valid floating point value.\nerror: 'a\\x09b' is not a valid floating point "
         "value.\n",
         ""},
    };
    // The last row shows why a backslash is doubled: the four typed characters \x09 and a real tab
    // would otherwise print alike. It also shows that the value runs from the first tab to the end
    // of the line, further tabs included.
    for (const auto& c : hidden) {
        script.input = c.input;
        result = RunProgram(kProgram, script);
        EXPECT_EQ(result.out, c.out) << c.input;
        EXPECT_EQ(result.err, c.err) << c.input;
    }

    // The same escaping has to cover text from the command line, for a bad value here and for an
    // unknown option below.
    ProgramRun run;
    run.args = {"run", "--theta", "\x1b[31mred", "--pedigrees", "1"};
    result = RunProgram(kProgram, run);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "linkage-batch: '\\x1b[31mred' is not a valid floating point value.\n");

    // A lone 0x9b is not valid UTF-8, so it must come out as an escape, while the plain text
    // around it stays readable.
    run.args = {"--bogus\x9b"};
    EXPECT_EQ(RunProgram(kProgram, run).err, "linkage-batch: unknown option '--bogus\\x9b' (see --help)\n");
}

}  // namespace
}  // namespace linkage::batch::test_support
