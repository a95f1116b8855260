// Output files that appear whole or not at all.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace linkage::batch {

/// A file written under a temporary name in the target's directory and
/// renamed over the target only when complete, so that a failed or
/// interrupted run never leaves a half-written file under the target's name.
/// The temporary file is removed unless committed.
class OutputFile {
public:
    /// Creates the temporary file beside `path`, with the permissions a new
    /// file gets from the umask. Throws BatchError ("cannot write '<path>':
    /// <reason>") when `path` is a directory or nothing can be created there.
    explicit OutputFile(std::string path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    const std::string& path() const { return path_; }
    /// Where the content goes until Commit; for writers that open files by name.
    const std::string& temporaryPath() const { return temporaryPath_; }

    /// Appends to the temporary file. A failure is kept and reported by Close.
    void Write(std::string_view text);

    /// Flushes the temporary file to disk and closes it; a writer that works
    /// by name uses the temporary path after this. Throws BatchError if any
    /// write failed. Calling it again does nothing.
    void Close();

    /// Closes if needed and renames the temporary file to the target. Throws
    /// BatchError on failure; the temporary file is then removed.
    void Commit();

private:
    /// Removes the temporary file, if any, and throws BatchError for `error`.
    [[noreturn]] void Fail(int error);

    std::string path_;
    std::string temporaryPath_;
    std::FILE* file_ = nullptr;
    int writeError_ = 0;
    bool committed_ = false;
};

}  // namespace linkage::batch
