// Output files written the way a careful Unix tool writes them: a plain file
// appears whole or not at all, anything else is written in place.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace linkage::files {

/// Which file a name leads to, so that two names of one file can be told
/// apart from two files: an existing file by its device and inode, a file
/// yet to be made by its directory's device and inode and its name there.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // only for a file yet to be made

    bool operator==(const FileIdentity&) const = default;
};

/// An output file named by the user.
///
/// A symbolic link is followed to the file it names. A plain file (new or
/// existing) is written into a temporary file beside it, created once and
/// exclusively with mode 0600 and written only through its descriptor, and
/// renamed over it when complete; a replaced file keeps its permission bits,
/// its POSIX ACL (or, where that cannot be copied, no more access than it
/// gave), and its owner and group where the process may set them. A new file
/// gets the mode the shell would give it, a directory's default ACL
/// included. Anything else (a terminal, /dev/null, a FIFO, /dev/stdout), and
/// a writable file in a directory the process may not change, is written in
/// place and never replaced. An unfinished temporary file is removed, by a signal too
/// (see InstallSignalCleanup).
class OutputFile {
public:
    /// Opens `path` for writing. Throws FileError ("cannot write '<path>':
    /// <reason>") when the name is empty, when it is a directory, an existing file the process may
    /// not write (as the shell's ">" would refuse it), in a directory that is
    /// missing or closed to the process, or cannot be opened. A FIFO blocks
    /// here until a reader opens it, as with the shell.
    explicit OutputFile(std::string path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    const std::string& path() const { return path_; }
    const FileIdentity& identity() const { return identity_; }
    /// Whether the file is written beside its target and renamed (a plain
    /// file), rather than in place.
    bool replaces() const { return replaces_; }

    /// Appends `text`, buffered. Throws FileError when the file refuses it
    /// (a full disk, a FIFO whose reader has gone), so that a long run stops
    /// at once; the temporary file is then removed.
    void Write(std::string_view text);

    /// Writes out what is buffered, gives a replacing file its final mode
    /// and owner and syncs it to disk. Throws FileError on failure; the
    /// temporary file is then removed. Calling it again does nothing.
    void Finish();

    /// Finishes if needed, syncs the directory, renames the temporary file
    /// over the target and syncs file and directory again. Throws FileError
    /// on failure; the temporary file is then removed and the target left as
    /// it was. For a file written in place only finishes.
    void Commit();

private:
    void Flush();
    void Discard();
    /// Discards the temporary file, if any, and throws FileError for `error`.
    [[noreturn]] void Fail(int error);

    std::string path_;
    FileIdentity identity_;
    int fd_ = -1;
    int directoryFd_ = -1;       // the target's directory, when replacing
    std::string targetName_;     // the target's name in that directory
    std::string temporaryName_;  // empty once renamed or removed
    int registration_ = -1;      // with the signal cleanup
    bool replaces_ = false;
    bool existed_ = false;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    mode_t mode_ = 0;  // the final permission bits
    std::string acl_;  // the replaced file's POSIX ACL, as stored; empty for none
    std::string buffer_;
    bool finished_ = false;
};

}  // namespace linkage::files
