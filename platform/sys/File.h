#pragma once

// A thin RAII handle on an operating-system file: open or create with an access and a share
// mode, positional and sequential reads and writes, size, flush, truncate, and byte-range locks
// that belong to the handle (not to the process), so two handles of one program exclude each
// other exactly as two programs do.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What this handle may do with the file.
enum class FileAccess { Read, ReadWrite };

// What other handles, of this program or of another, may do while this one is open.
// Between handles of this program every mode is enforced; between programs, None on a writable
// handle excludes every other opener, and readers always let each other in.
enum class FileShare { None, Read, ReadWrite };

enum class FileDisposition {
    OpenExisting, // fails with NotFound when the file is missing
    CreateNew, // fails with Exists when the file is there
    CreateAlways, // creates, or empties an existing file
    OpenAlways, // opens, creating the file when missing
};

enum class FileError { None, NotFound, Exists, AccessDenied, SharingViolation, InvalidArgument, Locked, IO, Closed };

struct FileOpenOptions {
    FileAccess access { FileAccess::Read };
    FileShare share { FileShare::ReadWrite };
    FileDisposition disposition { FileDisposition::OpenExisting };
    // Open the descriptor so that exclusive byte-range locks can be taken even by a read-only
    // handle (the system grants them only on writable descriptors). Writes stay refused.
    bool lockable { false };
};

enum class SeekFrom { Start, Current, End };

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // On failure the returned handle is closed and *error tells why.
    static File open(const std::string& path, const FileOpenOptions& options, FileError* error = nullptr);

    bool isOpen() const { return m_fd >= 0; }
    FileAccess access() const { return m_access; }
    FileError lastError() const { return m_lastError; }

    // Both return the bytes transferred, or -1 on an error. A count below the size asked for is
    // the end of the file (read) or a full device (write); the caller decides what that means.
    int64_t readAt(int64_t offset, void* buffer, size_t size);
    int64_t writeAt(int64_t offset, const void* data, size_t size);

    // Sequential forms working at the handle's position, which they advance.
    int64_t read(void* buffer, size_t size);
    int64_t write(const void* data, size_t size);
    int64_t seek(int64_t offset, SeekFrom from);
    int64_t tell() const { return m_position; }

    int64_t size();
    bool flush();
    bool truncate(int64_t size);
    bool close();

    // Byte-range locks owned by this handle. A shared lock needs read access, an exclusive one
    // write access (or a lockable handle). With wait, the call blocks until the range is free;
    // without, it fails at once with FileError::Locked.
    bool lock(int64_t offset, int64_t length, bool exclusive, bool wait = false);
    bool unlock(int64_t offset, int64_t length);

    static bool remove(const std::string& path);
    static bool rename(const std::string& from, const std::string& to);
    // As rename, but never over an existing file: false, with nothing moved, when `to` exists.
    // *error, when given, tells why it failed: Exists when any entry of the folder has the name
    // `to` (a file, a folder, a symbolic link, even one to nothing).
    static bool renameNew(const std::string& from, const std::string& to, FileError* error = nullptr);
    // Makes the names in the folder holding `path` (renames, new and removed files) last.
    static bool syncFolderOf(const std::string& path);
    static bool exists(const std::string& path);

private:
    File(int fd, FileAccess access, uint64_t registration)
        : m_fd(fd)
        , m_access(access)
        , m_registration(registration)
    {
    }
    bool fail(FileError error);

    int m_fd { -1 };
    FileAccess m_access { FileAccess::Read };
    uint64_t m_registration { 0 };
    int64_t m_position { 0 };
    FileError m_lastError { FileError::None };
};

// What the file layer did to make files last, in order, for tests that check a writer's
// durability: while one lives, every flush of a writable File or of a replacement's temporary
// ("sync PATH"), rename
// ("rename FROM TO") and folder sync ("sync folder PATH") is appended to it, PATH as the system
// names the file. Recorders nest; each living one gets every line.
class FileOperationRecorder {
public:
    FileOperationRecorder();
    ~FileOperationRecorder();
    FileOperationRecorder(const FileOperationRecorder&) = delete;
    FileOperationRecorder& operator=(const FileOperationRecorder&) = delete;

    std::vector<std::string> operations() const;

    // Appends the line to every living recorder (the file layer's own call).
    static void record(const std::string& line);
    // Whether any recorder lives: the file layer names files only then.
    static bool active();

private:
    std::vector<std::string> m_operations;
};

// A stand-in for a file system with no room left, so that tests can see what a writer does when
// the disk is full: while one lives, every write through a File, and every replacement
// (platform/sys/OutputFile.h), fails as the system's write does then, with nothing written.
// Opening, creating, reading, flushing and renaming go on as usual. Stand-ins nest.
class FullDiskStandIn {
public:
    FullDiskStandIn();
    ~FullDiskStandIn();
    FullDiskStandIn(const FullDiskStandIn&) = delete;
    FullDiskStandIn& operator=(const FullDiskStandIn&) = delete;

    // Whether one lives.
    static bool active();
};

// A stand-in for a folder whose new names cannot be made to last, so that tests can see what a
// writer tells once its file has taken its name but the folder could not be synced (a folder the
// process may write into but not read, mode 0333, for any user but root): while one lives, every
// folder sync (File::syncFolderOf, and so every replacement) fails as the system's open of such a
// folder does. Stand-ins nest.
class UnsyncedFolderStandIn {
public:
    UnsyncedFolderStandIn();
    ~UnsyncedFolderStandIn();
    UnsyncedFolderStandIn(const UnsyncedFolderStandIn&) = delete;
    UnsyncedFolderStandIn& operator=(const UnsyncedFolderStandIn&) = delete;

    // Whether one lives.
    static bool active();
};

// The folder part of a path: what precedes its last slash ("/" for a file in the root, "." for a
// bare name).
std::string folderOf(const std::string& path);

} // namespace platform
