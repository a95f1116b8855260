/*
 * Runs a program as a child process for the batch tests and collects its exit code, output and
 * error text. The StartedProgram constructor sets up files or a pseudo-terminal for the standard
 * streams and spawns the child; Finish drains the terminal, waits and reads the files back.
 * RunProgram does both in one call, while a test that must act during the run can hold the
 * StartedProgram itself. ScratchDir and the small text helpers serve these runs and the tests
 * directly.
 */
#include "program_run.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace linkage::batch::test_support {
namespace {

// Inherited locale settings are dropped so that the child's output does not depend on the machine;
// a run can still set its own through env.
bool IsLocaleVariable(const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('='));
    return name == "LANG" || name == "LANGUAGE" || name.rfind("LC_", 0) == 0;
}

// The pseudo-terminal's other end gives EIO once the child and every copy
// of its end are gone.
std::string DrainTerminal(int master) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return text;
        }
    }
}

}  // namespace

StartedProgram::StartedProgram(const std::string& program, const ProgramRun& run) : run_(run) {
    const std::string inPath = (io_.path() / "in").string();
    const std::string outPath = run.outPath.empty() ? (io_.path() / "out").string() : run.outPath;
    const std::string errPath = (io_.path() / "err").string();
    // Input comes from a file rather than a pipe, so the child meets end of file without the test
    // having to feed it.
    WriteFile(inPath, run.input);

    int slave = -1;
    struct winsize size {};
    size.ws_col = run.terminalColumns;
    // Zero columns leave the whole size at 0 by 0, which is how a terminal of unknown size reports
    // itself.
    size.ws_row = run.terminalColumns != 0 ? 24 : 0;
    if (run.errOnTerminal && ::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
        ADD_FAILURE() << "openpty failed";
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                     O_WRONLY | O_CREAT | (run.outAppends ? O_APPEND : O_TRUNC), 0600);
    if (run.errOnTerminal) {
        posix_spawn_file_actions_adddup2(&actions, slave, 2);
        posix_spawn_file_actions_addclose(&actions, master_);
        posix_spawn_file_actions_addclose(&actions, slave);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // File actions run in the order they were added, so a relative outPath is opened from the
    // test's own directory before the child changes to cwd.
    if (!run.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.cwd.c_str());

    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    // argv points into the strings' own buffers, so argStrings must not change from here until the
    // spawn. The same holds for envStrings and envp.
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    // A variable the run sets replaces the inherited one: getenv would find
    // the first of two.
    const auto setByRun = [&run](const std::string& entry) {
        // The name keeps its '=' so that setting TERM does not also remove an inherited TERMINFO.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(run.env.begin(), run.env.end(),
                           [&name](const std::string& own) { return own.rfind(name, 0) == 0; });
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!IsLocaleVariable(*entry) && !setByRun(*entry)) envStrings.emplace_back(*entry);
    }
    envStrings.insert(envStrings.end(), run.env.begin(), run.env.end());
    std::vector<char*> envp;
    for (std::string& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The child starts with default signal handling, whatever the test
    // runner set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must give up its copy of the slave end, or DrainTerminal would never see EIO and
    // would hang after the child exits.
    if (run.errOnTerminal) ::close(slave);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        if (run.errOnTerminal) ::close(master_);
        master_ = -1;
        return;
    }
    pid_ = pid;
}

StartedProgram::~StartedProgram() {
    // Waiting here keeps a child that nobody finished from staying behind as a zombie.
    if (!finished_) Finish();
}

ProgramResult StartedProgram::Finish() {
    finished_ = true;
    ProgramResult result;
    if (pid_ < 0) return result;
    if (master_ >= 0) {
        // Draining comes before waiting: a child that fills the terminal's buffer blocks until
        // someone reads, and would never exit.
        result.err = DrainTerminal(master_);
        ::close(master_);
        master_ = -1;
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is reported the way shells do it, so signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (run_.outPath.empty()) result.out = ReadFile(io_.path() / "out");
    if (!run_.errOnTerminal) result.err = ReadFile(io_.path() / "err");
    return result;
}

ProgramResult RunProgram(const std::string& program, const ProgramRun& run) {
    StartedProgram started(program, run);
    return started.Finish();
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "linkage-batch-test.XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error code remove_all reports failure without throwing, as a destructor needs.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted to let tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as an empty string, so a test that cares must check existence
// separately.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
}

// A final newline adds no extra line: "a\nb" and "a\nb\n" both give two, and empty text gives
// none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Empty fields are kept, so "a,,b" gives three parts and empty text gives one empty part. Quotes
// have no special meaning.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace linkage::batch::test_support
