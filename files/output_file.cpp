#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>

#include "file_error.h"
#include "signal_cleanup.h"

#ifdef __EMSCRIPTEN__
// WebAssembly's C library declares the extended attributes but has none:
// node's file system as the program sees it keeps no ACL to carry over, so
// each call answers as a file system without them does.
extern "C" {
ssize_t getxattr(const char*, const char*, void*, size_t) {
    errno = ENOTSUP;
    return -1;
}
ssize_t fgetxattr(int, const char*, void*, size_t) {
    errno = ENOTSUP;
    return -1;
}
int fsetxattr(int, const char*, const void*, size_t, int) {
    errno = ENOTSUP;
    return -1;
}
int fremovexattr(int, const char*) {
    errno = ENOTSUP;
    return -1;
}
}
#endif

namespace linkage::files {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kMaxLinks = 40;  // as the kernel allows in one path

// POSIX ACLs as the kernel stores them in extended attributes: a version,
// then entries of a tag, permissions and an id. Read without a library, since
// only the entries behind the permission bits matter here.
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";

struct AclClasses {
    unsigned user = 0, group = 0, mask = 0, other = 0;
    bool hasMask = false;
};

std::optional<AclClasses> ReadAclClasses(const std::string& acl) {
    constexpr std::size_t kHeader = 4, kEntry = 8;
    if (acl.size() < kHeader || (acl.size() - kHeader) % kEntry != 0) return std::nullopt;
    AclClasses classes;
    for (std::size_t at = kHeader; at < acl.size(); at += kEntry) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(acl[at + i])); };
        const unsigned tag = byte(0) | byte(1) << 8;
        const unsigned permissions = (byte(2) | byte(3) << 8) & 07;
        if (tag == 0x01) classes.user = permissions;
        if (tag == 0x04) classes.group = permissions;
        if (tag == 0x10) classes.mask = permissions, classes.hasMask = true;
        if (tag == 0x20) classes.other = permissions;
    }
    return classes;
}

// An extended attribute's value; empty when there is none or it cannot be read.
std::string Attribute(int fd, const std::string& path, const char* name) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = fd >= 0 ? ::fgetxattr(fd, name, nullptr, 0) : ::getxattr(path.c_str(), name, nullptr, 0);
        if (size <= 0) return {};
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t read = fd >= 0 ? ::fgetxattr(fd, name, value.data(), value.size())
                                     : ::getxattr(path.c_str(), name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return value;
        }
        if (errno != ERANGE) return {};  // ERANGE: it grew meanwhile
    }
    return {};
}

// A new output should look like any other new file: in a directory with a
// default ACL, the mode the kernel gives a file made with 0666 (the umask
// does not apply there); elsewhere 0666 less the umask, which reading means
// setting, so it is set straight back.
mode_t NewFileMode(const std::string& defaultAcl) {
    if (const std::optional<AclClasses> acl = ReadAclClasses(defaultAcl); acl && !defaultAcl.empty()) {
        const unsigned group = acl->hasMask ? acl->mask : acl->group;
        return static_cast<mode_t>(((acl->user << 6) | (group << 3) | acl->other) & 0666);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Whether a file can be replaced by a rename in its directory: the directory
// must be writable, and in a sticky one (/tmp) the file or the directory must
// be ours.
bool MayReplace(const std::string& directory, const struct stat& file) {
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) return false;
    const uid_t user = ::geteuid();
    return (info.st_mode & S_ISVTX) == 0 || user == 0 || file.st_uid == user || info.st_uid == user;
}

struct PathParts {
    std::string directory;
    std::string name;
};

PathParts Split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N are links into /proc that
// name an open descriptor rather than a place in a directory: what they lead
// to is written in place, never replaced.
bool InsideProc(const std::string& directory) {
    char* real = ::realpath(directory.c_str(), nullptr);
    if (real == nullptr) return false;
    const std::string resolved(real);
    std::free(real);
    return resolved == "/proc" || resolved.rfind("/proc/", 0) == 0;
}

bool SameFile(int fd, const struct stat& info) {
    struct stat other {};
    return ::fstat(fd, &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
}

int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Some file systems cannot sync a directory; that is no reason to fail.
int SyncDirectory(int fd) { return ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP ? errno : 0; }

std::string TemporaryName(const std::string& target, std::mt19937& random) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // A hidden name, so that a file left by a power cut is plainly not the
    // output; cut short so that it fits where the target's name fits.
    std::string name;
    name.reserve(NAME_MAX);
    name += '.';
    name.append(target, 0, NAME_MAX - 8);
    name += '.';
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    return name;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) throw FileError("", "the file name is empty");
    // Follow symbolic links by hand, to know which directory the file that
    // is finally written lives in.
    std::string current = path_;
    PathParts parts = Split(current);
    struct stat info {};
    bool inPlace = false;
    for (int links = 0;; ++links) {
        if (links > kMaxLinks) Fail(ELOOP);
        parts = Split(current);
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT) Fail(errno);
            break;  // a new file
        }
        existed_ = true;
        if (!S_ISLNK(info.st_mode)) break;
        if (InsideProc(parts.directory)) {
            if (::stat(path_.c_str(), &info) != 0) Fail(errno);
            inPlace = true;
            break;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) Fail(errno);
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : parts.directory + "/" + target;
        existed_ = false;
    }
    if (parts.name.empty() || parts.name == "." || parts.name == "..") Fail(EISDIR);
    if (existed_ && S_ISDIR(info.st_mode)) Fail(EISDIR);
    if (existed_ && !S_ISREG(info.st_mode)) inPlace = true;
    if (existed_ && !inPlace && !MayReplace(parts.directory, info)) {
        // As the shell's ">" would, but no longer whole or not at all.
        if (::faccessat(AT_FDCWD, current.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);
        inPlace = true;
    }

    if (inPlace) {
        identity_ = {true, info.st_dev, info.st_ino, {}};
        // Our own standard output or error is shared, not opened afresh, so
        // that what goes there keeps its order instead of overwriting.
        for (const int standard : {STDOUT_FILENO, STDERR_FILENO}) {
            if (fd_ < 0 && S_ISREG(info.st_mode) && SameFile(standard, info))
                fd_ = ::fcntl(standard, F_DUPFD_CLOEXEC, 3);
        }
        const int truncate = S_ISREG(info.st_mode) ? O_TRUNC : 0;
        if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | truncate);
        if (fd_ < 0) Fail(errno);
        return;
    }

    if (existed_) {
        // Refused as the shell's ">" would refuse it, though a rename could
        // get past it.
        if (::faccessat(AT_FDCWD, current.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);
        identity_ = {true, info.st_dev, info.st_ino, {}};
        owner_ = info.st_uid;
        group_ = info.st_gid;
        mode_ = info.st_mode & 07777;
        acl_ = Attribute(-1, current, kAccessAcl);
    }
    directoryFd_ = ::open(parts.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd_ < 0) Fail(errno);
    if (!existed_) {
        mode_ = NewFileMode(Attribute(directoryFd_, {}, kDefaultAcl));
        struct stat directory {};
        if (::fstat(directoryFd_, &directory) != 0) Fail(errno);
        identity_ = {false, directory.st_dev, directory.st_ino, parts.name};
    }
    targetName_ = parts.name;
    replaces_ = true;

    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const std::string name = TemporaryName(targetName_, random);
        const SignalsHeld held;  // created and registered, or neither
        fd_ = ::openat(directoryFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            temporaryName_ = name;
            registration_ = RegisterTemporary(directoryFd_, name);
        } else if (errno != EEXIST) {
            Fail(errno);
        }
    }
    if (fd_ < 0) Fail(EEXIST);
}

OutputFile::~OutputFile() {
    Discard();
    if (fd_ >= 0) ::close(fd_);
    if (directoryFd_ >= 0) ::close(directoryFd_);
}

void OutputFile::Write(std::string_view text) {
    if (finished_) return;
    if (buffer_.size() + text.size() > kBufferSize) Flush();
    if (text.size() >= kBufferSize) {
        if (const int error = WriteAll(fd_, text.data(), text.size())) Fail(error);
    } else {
        buffer_.append(text);
    }
}

void OutputFile::Flush() {
    const int error = WriteAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    if (error != 0) Fail(error);
}

void OutputFile::Finish() {
    if (finished_) return;
    Flush();
    if (replaces()) {
        // The owner first: a change of owner clears the set-id bits. A user
        // who may not give the file away keeps at least the group if it can.
        bool ownerKept = !existed_ || ::fchown(fd_, owner_, group_) == 0;
        if (!ownerKept) ownerKept = ::fchown(fd_, static_cast<uid_t>(-1), group_) == 0 && ::getuid() == owner_;
        mode_t mode = ownerKept ? mode_ : static_cast<mode_t>(mode_ & 0777);
        // The temporary may have inherited the directory's default ACL,
        // which the replaced file did not have.
        if (existed_ && acl_.empty() && ::fremovexattr(fd_, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
            Fail(errno);
        }
        // With an ACL the group bits are its mask: the file's own group may
        // have less. The mode is set with the group's own share first, so
        // that should the ACL not carry over, the users and groups it named
        // lose access rather than the group gaining it; the ACL then puts
        // the mask back.
        if (!acl_.empty()) {
            const std::optional<AclClasses> acl = ReadAclClasses(acl_);
            const unsigned group = acl ? acl->group & (acl->hasMask ? acl->mask : 07u) : 0u;
            mode = static_cast<mode_t>((mode & ~static_cast<mode_t>(070)) | (group << 3));
        }
        if (::fchmod(fd_, mode) != 0) Fail(errno);
        if (!acl_.empty()) ::fsetxattr(fd_, kAccessAcl, acl_.data(), acl_.size(), 0);
        if (::fsync(fd_) != 0) Fail(errno);
    }
    finished_ = true;
}

void OutputFile::Commit() {
    Finish();
    if (!replaces() || temporaryName_.empty()) return;
    if (const int error = SyncDirectory(directoryFd_)) Fail(error);
    if (::renameat(directoryFd_, temporaryName_.c_str(), directoryFd_, targetName_.c_str()) != 0) Fail(errno);
    UnregisterTemporary(registration_);
    registration_ = -1;
    temporaryName_.clear();
    // The new name is on disk only once the directory is.
    if (::fsync(fd_) != 0) Fail(errno);
    if (const int error = SyncDirectory(directoryFd_)) Fail(error);
}

void OutputFile::Discard() {
    if (temporaryName_.empty()) return;
    ::unlinkat(directoryFd_, temporaryName_.c_str(), 0);
    UnregisterTemporary(registration_);
    registration_ = -1;
    temporaryName_.clear();
}

void OutputFile::Fail(int error) {
    Discard();
    // Also reached from the constructor, whose failure runs no destructor.
    for (int* fd : {&fd_, &directoryFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    finished_ = true;
    throw FileError(path_, std::strerror(error));
}

}  // namespace linkage::files
