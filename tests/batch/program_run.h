// Running the built linkage-batch from a test: arguments, standard input and
// environment in; exit code, standard output and standard error out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace linkage::batch::test_support {

/// A fresh directory, removed with everything in it at the end of its scope.
class ScratchDir {
public:
    ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    /// The names of the entries in the directory, sorted.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path path_;
};

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct ProgramRun {
    std::vector<std::string> args;
    std::string input;                   // standard input, as bytes
    std::vector<std::string> env;        // "NAME=value" set in a locale-free copy of the environment
    std::filesystem::path cwd;           // empty: the test's own
    bool errOnTerminal = false;          // standard error a pseudo-terminal instead of a file
    std::string outPath;                 // standard output opened from here (/dev/full) instead of captured
    bool outAppends = false;             // outPath opened as ">>" does, not as ">"
    unsigned short terminalColumns = 0;  // the pseudo-terminal's width; 0 leaves it unset
};

/// A program started and not yet waited for, so that a test can act on it
/// while it runs (send it a signal). Waits for it on destruction.
class StartedProgram {
public:
    /// Starts `program` as RunProgram does. Fails the calling test on spawn
    /// errors (pid() is then -1).
    StartedProgram(const std::string& program, const ProgramRun& run);
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram();

    int pid() const { return pid_; }
    /// Waits for the end. The exit code of a program ended by a signal is
    /// 128 + the signal's number, as a shell reports it.
    ProgramResult Finish();

private:
    ScratchDir io_;
    ProgramRun run_;
    int pid_ = -1;
    int master_ = -1;
    bool finished_ = false;
};

/// Runs `program` to its end. Locale variables (LANG, LANGUAGE, LC_*) are
/// removed from the environment unless `run.env` sets them, so results do
/// not depend on the machine. Fails the calling test on spawn errors.
ProgramResult RunProgram(const std::string& program, const ProgramRun& run);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

/// The lines of `text`, each without its '\n'; a final line without '\n' counts.
std::vector<std::string> Lines(const std::string& text);

/// `text` split at every `separator`.
std::vector<std::string> Split(const std::string& text, char separator);

}  // namespace linkage::batch::test_support
