#include "platform/sys/File.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

    // The system has no share modes, so every open handle of this program is registered with its
    // file identity, access and share mode, and a new open is refused when it and an existing
    // handle do not permit each other's access. Between programs a whole-file lock stands in:
    // exclusive for a writer that shares nothing, shared otherwise — readers of one file in two
    // programs (two runs over the same content folder) must never turn each other away.
    struct Registration {
        // Nonzero and unique per open, taken from nextRegistration; a File holding 0 has no entry.
        uint64_t id;
        // The identity from fstat, so two paths or hard links to one file meet on the same pair.
        dev_t device;
        ino_t inode;
        // What this handle does and what it lets others do; open checks both directions through
        // permits.
        FileAccess access;
        FileShare share;
    };

    // How many FullDiskStandIn objects live.
    std::atomic<int> fullDiskStandIns { 0 };
    // How many UnsyncedFolderStandIn objects live.
    std::atomic<int> unsyncedFolderStandIns { 0 };

    // Guards the list and every recorder's m_operations; recorderCount lets active() answer
    // without taking it.
    std::mutex recordersMutex;
    std::vector<FileOperationRecorder*> recorders;
    std::atomic<int> recorderCount { 0 };

    // The path of an open descriptor, as the system names it.
    std::string pathOf(int fd)
    {
        // "/proc/self/fd/" with any int fits in 64 bytes. readlink writes no terminator, so the
        // length it returns is used; on failure the result is empty.
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char target[4096];
        ssize_t length = ::readlink(link, target, sizeof target);
        return length > 0 ? std::string(target, size_t(length)) : std::string();
    }

    // One entry per open File, guarded by registryMutex; numbering starts at 1 so that 0 stays
    // free for "none".
    std::mutex registryMutex;
    std::vector<Registration> registry;
    uint64_t nextRegistration = 1;

    // Whether a holder's share mode admits an access: None admits nothing, ReadWrite admits both,
    // any other mode admits readers only. Example: a live handle sharing Read turns away a new
    // ReadWrite open.
    bool permits(FileShare share, FileAccess access)
    {
        if (share == FileShare::None)
            return false;
        return access == FileAccess::Read || share == FileShare::ReadWrite;
    }

    // Any code not listed becomes IO; EAGAIN, as a non-blocking lock refusal gives it, becomes
    // Locked.
    FileError errorFromErrno(int code)
    {
        switch (code) {
        case ENOENT:
        case ENOTDIR:
            return FileError::NotFound;
        case EEXIST:
            return FileError::Exists;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return FileError::AccessDenied;
        case EINVAL:
            return FileError::InvalidArgument;
        case EAGAIN:
            return FileError::Locked;
        default:
            return FileError::IO;
        }
    }

    // Linear search. Id 0 returns at once, so moved-from and failed handles cost nothing.
    void unregister(uint64_t id)
    {
        if (!id)
            return;
        std::lock_guard guard(registryMutex);
        for (size_t i = 0; i < registry.size(); ++i) {
            if (registry[i].id == id) {
                registry.erase(registry.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

} // namespace

// "a/b/c" gives "a/b", "/c" gives "/", and "c" gives ".".
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Releases the registration, the descriptor and its locks; an error from close is lost here.
File::~File()
{
    close();
}

// The source is left with -1 and 0, so its destructor neither closes nor unregisters the moved
// handle.
File::File(File&& other) noexcept
    : m_fd(other.m_fd)
    , m_access(other.m_access)
    , m_registration(other.m_registration)
    , m_position(other.m_position)
    , m_lastError(other.m_lastError)
{
    other.m_fd = -1;
    other.m_registration = 0;
}

// The handle held so far is closed, and its registration dropped, before the other's is taken.
File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_access = other.m_access;
        m_registration = other.m_registration;
        m_position = other.m_position;
        m_lastError = other.m_lastError;
        other.m_fd = -1;
        other.m_registration = 0;
    }
    return *this;
}

// The order matters: open, fstat, refuse non-files, restore blocking, check shares and flock under
// the registry lock, and only then truncate. On any failure the descriptor is closed, *error is
// set when given, and a File with no descriptor is returned.
File File::open(const std::string& path, const FileOpenOptions& options, FileError* error)
{
    auto failWith = [&](FileError code) {
        if (error)
            *error = code;
        return File();
    };
    if (path.empty())
        return failWith(FileError::InvalidArgument);

    // A lockable handle opens the descriptor read-write even for read access, since an exclusive
    // fcntl lock needs a descriptor open for writing; writeAt still refuses by m_access.
    bool writable = options.access == FileAccess::ReadWrite;
    // Why O_NONBLOCK: a FIFO put where a file is expected would otherwise hold the open until
    // another program opens its other end, for ever, deaf to the requests to end; opened so, it
    // answers at once and is refused below as any other thing that is not a file.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | ((writable || options.lockable) ? O_RDWR : O_RDONLY);
    // CreateAlways gets no O_TRUNC: its emptying waits for the share check, so a refused open
    // leaves another holder's content intact.
    switch (options.disposition) {
    case FileDisposition::OpenExisting:
        break;
    case FileDisposition::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case FileDisposition::CreateAlways:
    case FileDisposition::OpenAlways:
        flags |= O_CREAT;
        break;
    }
    // Creating dispositions need ReadWrite. The check comes before ::open, so a refused call
    // creates nothing.
    if (options.disposition != FileDisposition::OpenExisting && !writable)
        return failWith(FileError::InvalidArgument);

    // A signal arriving during the open only retries it.
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failWith(errorFromErrno(errno));

    struct stat info;
    if (fstat(fd, &info) != 0) {
        int code = errno;
        ::close(fd);
        return failWith(errorFromErrno(code));
    }
    // Why: directories, FIFOs and devices are not files this layer can read, write and lock.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return failWith(FileError::AccessDenied);
    }
    // A file's reads and writes go on as usual: the flag was for the open alone.
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        int code = errno;
        ::close(fd);
        return failWith(errorFromErrno(code));
    }

    uint64_t id;
    {
        std::lock_guard guard(registryMutex);
        for (auto& other : registry) {
            if (other.device != info.st_dev || other.inode != info.st_ino)
                continue;
            // Both directions must agree. Example: the holder reads and shares ReadWrite, and the
            // newcomer writes but shares Read: the first test passes, while the second refuses,
            // since the newcomer's share admits no holder that is not a reader.
            if (!permits(other.share, options.access) || !permits(options.share, other.access)) {
                ::close(fd);
                return failWith(FileError::SharingViolation);
            }
        }
        // Other programs: a whole-file lock, independent of the byte-range locks below.
        bool excludesOthers = options.share == FileShare::None && options.access == FileAccess::ReadWrite;
        // LOCK_NB makes a lock held by another program fail at once rather than wait. The registry
        // lock is held from the check through push_back, so two threads opening one file cannot
        // both pass.
        int mode = (excludesOthers ? LOCK_EX : LOCK_SH) | LOCK_NB;
        if (flock(fd, mode) != 0) {
            ::close(fd);
            return failWith(FileError::SharingViolation);
        }
        id = nextRegistration++;
        registry.push_back({ id, info.st_dev, info.st_ino, options.access, options.share });
    }

    // An existing file is emptied only once the share check has let this handle in.
    if (options.disposition == FileDisposition::CreateAlways && info.st_size != 0 && ftruncate(fd, 0) != 0) {
        int code = errno;
        unregister(id);
        ::close(fd);
        return failWith(errorFromErrno(code));
    }
    if (error)
        *error = FileError::None;
    return File(fd, options.access, id);
}

// Returns false so that integer results can be written as `return fail(code), -1`.
bool File::fail(FileError error)
{
    m_lastError = error;
    return false;
}

// Loops until size bytes are read or end of file is reached; a short count means the end. An error
// after some bytes returns that count and leaves the error in m_lastError; -1 comes only when
// nothing was read.
int64_t File::readAt(int64_t offset, void* buffer, size_t size)
{
    if (m_fd < 0)
        return fail(FileError::Closed), -1;
    if (offset < 0)
        return fail(FileError::InvalidArgument), -1;
    size_t done = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (done < size) {
        ssize_t n = ::pread(m_fd, bytes + done, size - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_lastError = errorFromErrno(errno);
            return done ? static_cast<int64_t>(done) : -1;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

// While any FullDiskStandIn lives, every non-empty write fails as IO before the file is touched. A
// zero-byte pwrite counts as IO, so the loop cannot spin.
int64_t File::writeAt(int64_t offset, const void* data, size_t size)
{
    if (m_fd < 0)
        return fail(FileError::Closed), -1;
    if (m_access != FileAccess::ReadWrite)
        return fail(FileError::AccessDenied), -1;
    if (offset < 0)
        return fail(FileError::InvalidArgument), -1;
    if (size > 0 && fullDiskStandIns.load() > 0)
        return fail(FileError::IO), -1;
    size_t done = 0;
    auto* bytes = static_cast<const unsigned char*>(data);
    while (done < size) {
        ssize_t n = ::pwrite(m_fd, bytes + done, size - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_lastError = n < 0 ? errorFromErrno(errno) : FileError::IO;
            return done ? static_cast<int64_t>(done) : -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

// The position moves only by the bytes actually moved; -1 leaves it where it was.
int64_t File::read(void* buffer, size_t size)
{
    int64_t n = readAt(m_position, buffer, size);
    if (n > 0)
        m_position += n;
    return n;
}

int64_t File::write(const void* data, size_t size)
{
    int64_t n = writeAt(m_position, data, size);
    if (n > 0)
        m_position += n;
    return n;
}

int64_t File::seek(int64_t offset, SeekFrom from)
{
    if (m_fd < 0)
        return fail(FileError::Closed), -1;
    int64_t base = 0;
    if (from == SeekFrom::Current)
        base = m_position;
    else if (from == SeekFrom::End) {
        // size() has already set m_lastError when it fails.
        base = size();
        if (base < 0)
            return -1;
    }
    // Why: a position before the start is meaningless; refusing keeps m_position valid.
    if ((offset < 0 && base < -offset) || (offset > 0 && base > INT64_MAX - offset))
        return fail(FileError::InvalidArgument), -1;
    // The check above also refuses a sum past INT64_MAX. A position past the end is allowed: a
    // read there returns 0, and a write extends the file.
    m_position = base + offset;
    return m_position;
}

int64_t File::size()
{
    if (m_fd < 0)
        return fail(FileError::Closed), -1;
    struct stat info;
    if (fstat(m_fd, &info) != 0)
        return fail(errorFromErrno(errno)), -1;
    return info.st_size;
}

// A read-only handle succeeds without syncing. A sync is recorded only once fdatasync succeeds.
bool File::flush()
{
    if (m_fd < 0)
        return fail(FileError::Closed);
    if (m_access != FileAccess::ReadWrite)
        return true;
    if (fdatasync(m_fd) != 0)
        return fail(errorFromErrno(errno));
    if (FileOperationRecorder::active())
        FileOperationRecorder::record("sync " + pathOf(m_fd));
    return true;
}

bool File::truncate(int64_t newSize)
{
    if (m_fd < 0)
        return fail(FileError::Closed);
    if (m_access != FileAccess::ReadWrite)
        return fail(FileError::AccessDenied);
    if (newSize < 0)
        return fail(FileError::InvalidArgument);
    if (ftruncate(m_fd, static_cast<off_t>(newSize)) != 0)
        return fail(errorFromErrno(errno));
    return true;
}

// Unregistering comes before close so the entry goes even if close fails. EINTR counts as success,
// since the descriptor is gone either way.
bool File::close()
{
    if (m_fd < 0)
        return true;
    unregister(m_registration);
    m_registration = 0;
    // The descriptor is gone after close() whatever it answers, so it is never retried.
    int result = ::close(m_fd);
    m_fd = -1;
    m_position = 0;
    if (result != 0 && errno != EINTR)
        return fail(errorFromErrno(errno));
    return true;
}

// Open-file-description locks belong to this handle's descriptor, so two handles in this process
// conflict like two programs. A conflict with wait false reports EACCES or EAGAIN, and both map to
// Locked; a waiting lock interrupted by a signal is retried.
bool File::lock(int64_t offset, int64_t length, bool exclusive, bool wait)
{
    if (m_fd < 0)
        return fail(FileError::Closed);
    if (offset < 0 || length <= 0)
        return fail(FileError::InvalidArgument);
    struct flock range { };
    range.l_type = exclusive ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = static_cast<off_t>(length);
    range.l_pid = 0;
    int result;
    do {
        result = fcntl(m_fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return fail(errno == EACCES ? FileError::Locked : errorFromErrno(errno));
    return true;
}

// Unlocking a range that holds no lock succeeds.
bool File::unlock(int64_t offset, int64_t length)
{
    if (m_fd < 0)
        return fail(FileError::Closed);
    if (offset < 0 || length <= 0)
        return fail(FileError::InvalidArgument);
    struct flock range { };
    range.l_type = F_UNLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = static_cast<off_t>(length);
    range.l_pid = 0;
    if (fcntl(m_fd, F_OFD_SETLK, &range) != 0)
        return fail(errorFromErrno(errno));
    return true;
}

// Not recorded, unlike renames.
bool File::remove(const std::string& path)
{
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

// Replaces any existing target; recorded only on success.
bool File::rename(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty() || ::rename(from.c_str(), to.c_str()) != 0)
        return false;
    if (FileOperationRecorder::active())
        FileOperationRecorder::record("rename " + from + " " + to);
    return true;
}

// RENAME_NOREPLACE refuses an existing target with EEXIST, mapped to Exists. The link fallback
// refuses one the same way; the source's unlink result is not checked.
bool File::renameNew(const std::string& from, const std::string& to, FileError* error)
{
    auto failed = [error](FileError code) {
        if (error)
            *error = code;
        return false;
    };
    if (from.empty() || to.empty())
        return failed(FileError::InvalidArgument);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return failed(errorFromErrno(errno));
        // A file system without the flag: a new link cannot replace a file either.
        if (::link(from.c_str(), to.c_str()) != 0)
            return failed(errorFromErrno(errno));
        ::unlink(from.c_str());
    }
    if (error)
        *error = FileError::None;
    if (FileOperationRecorder::active())
        FileOperationRecorder::record("rename " + from + " " + to);
    return true;
}

bool File::syncFolderOf(const std::string& path)
{
    std::string folder = folderOf(path);
    if (UnsyncedFolderStandIn::active()) {
        errno = EACCES;
        return false;
    }
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // errno is read before ::close runs, so close cannot overwrite the code.
    int result = ::fsync(fd);
    // A file system that cannot sync a folder (EINVAL) keeps its names by other means.
    bool synced = result == 0 || errno == EINVAL;
    ::close(fd);
    if (synced && FileOperationRecorder::active())
        FileOperationRecorder::record("sync folder " + folder);
    return synced;
}

// stat follows symbolic links, so a dangling link reports false.
bool File::exists(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// A recorder sees only operations recorded while it lives; several live recorders each get every
// line.
FileOperationRecorder::FileOperationRecorder()
{
    std::lock_guard guard(recordersMutex);
    recorders.push_back(this);
    ++recorderCount;
}

FileOperationRecorder::~FileOperationRecorder()
{
    std::lock_guard guard(recordersMutex);
    std::erase(recorders, this);
    --recorderCount;
}

// A copy taken under the lock, since another thread may be appending.
std::vector<std::string> FileOperationRecorder::operations() const
{
    std::lock_guard guard(recordersMutex);
    return m_operations;
}

void FileOperationRecorder::record(const std::string& line)
{
    std::lock_guard guard(recordersMutex);
    for (FileOperationRecorder* recorder : recorders)
        recorder->m_operations.push_back(line);
}

// Callers check this first, which skips pathOf and the string building when nothing records.
bool FileOperationRecorder::active()
{
    return recorderCount.load() > 0;
}

FullDiskStandIn::FullDiskStandIn()
{
    ++fullDiskStandIns;
}

FullDiskStandIn::~FullDiskStandIn()
{
    --fullDiskStandIns;
}

bool FullDiskStandIn::active()
{
    return fullDiskStandIns.load() > 0;
}

UnsyncedFolderStandIn::UnsyncedFolderStandIn()
{
    ++unsyncedFolderStandIns;
}

UnsyncedFolderStandIn::~UnsyncedFolderStandIn()
{
    --unsyncedFolderStandIns;
}

bool UnsyncedFolderStandIn::active()
{
    return unsyncedFolderStandIns.load() > 0;
}

} // namespace platform
