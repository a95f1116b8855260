#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "batch_error.h"

namespace linkage::batch {
namespace {

// mkstemp makes the file 0600; a finished output should look like any
// other new file. Reading the umask means setting it, so set it straight back.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path_, ignored)) Fail(EISDIR);

    const std::filesystem::path target(path_);
    std::filesystem::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    // A hidden name, so that a run killed before cleaning up leaves a file
    // that is plainly not the output.
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    const std::string pattern = (directory / name).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) Fail(errno);
    temporaryPath_ = buffer.data();
    if (::fchmod(fd, NewFileMode()) != 0 || (file_ = ::fdopen(fd, "w")) == nullptr) {
        const int error = errno;
        ::close(fd);
        Fail(error);  // removes the temporary file
    }
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_ && !temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
}

void OutputFile::Write(std::string_view text) {
    if (file_ == nullptr || writeError_ != 0) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) writeError_ = errno != 0 ? errno : EIO;
}

void OutputFile::Close() {
    if (file_ == nullptr) return;
    std::FILE* file = file_;
    file_ = nullptr;
    int error = writeError_;
    if (error == 0 && std::fflush(file) != 0) error = errno;
    if (error == 0 && ::fsync(::fileno(file)) != 0) error = errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error != 0) Fail(error);
}

void OutputFile::Commit() {
    Close();
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) Fail(errno);
    committed_ = true;
}

void OutputFile::Fail(int error) {
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
    throw BatchError("cannot write '" + path_ + "': " + std::strerror(error));
}

}  // namespace linkage::batch
