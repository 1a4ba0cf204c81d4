#include "platform/sys/OutputFile.h"

#include "platform/sys/ProcessId.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

OutputError errorOf(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return OutputError::NoFolder;
    case EISDIR:
        return OutputError::IsDirectory;
    case EACCES:
    case EPERM:
        return OutputError::AccessDenied;
    case EROFS:
        return OutputError::ReadOnly;
    case ENOSPC:
    case EDQUOT:
        return OutputError::NoSpace;
    case EFBIG:
        return OutputError::TooLarge;
    case ENXIO:
        return OutputError::NoReader;
    default:
        return OutputError::IO;
    }
}

OutputError writeAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errorOf(errno);
        // A write that takes nothing and reports nothing: the device has no room.
        if (n == 0)
            return OutputError::NoSpace;
        done += size_t(n);
    }
    return OutputError::None;
}

// Closes the descriptor; a file system that reports a failed write only then (a network one)
// reports it here.
OutputError closeChecked(int fd, OutputError error)
{
    if (::close(fd) != 0 && error == OutputError::None && errno != EINTR)
        return errorOf(errno);
    return error;
}

// Writes into a device or a pipe as it is: no temporary, no truncation, no rename. The open does
// not wait for a reader; the writes do, as a pipe's writer should.
OutputError writeInto(const std::string& path, std::string_view bytes, bool& wasRegular)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errorOf(errno);
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
        // The name was given to a regular file since it was looked at: written the regular way.
        ::close(fd);
        wasRegular = true;
        return OutputError::None;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return closeChecked(fd, errorOf(errno));
    return closeChecked(fd, writeAll(fd, bytes));
}

// The file a symbolic link leads to, so that the link is kept and its file replaced; the name
// itself for anything else (a dangling link is replaced, as there is no file to keep).
std::string resolvedName(const std::string& path)
{
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Writes a new file beside the output and gives it the output's name.
OutputError replaceRegular(const std::string& path, std::string_view bytes, const struct stat* old)
{
    std::string target = resolvedName(path);
    // Why per process and per call: two tools, or two threads of one, writing one output at once
    // must not write into each other's temporary.
    static std::atomic<unsigned> made { 0 };
    std::string temporary
        = target + "." + std::to_string(processId()) + "-" + std::to_string(made++) + ".tmp";
    int fd;
    do {
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errorOf(errno);
    // The output's permissions stay what they were (an executable script stays executable).
    if (old)
        ::fchmod(fd, old->st_mode & 07777);
    OutputError error = closeChecked(fd, writeAll(fd, bytes));
    // Why no sync before the rename: the tools' outputs are build products, rebuilt after a
    // crash, and the disk build writes thousands of them.
    if (error == OutputError::None && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errorOf(errno);
    if (error != OutputError::None)
        ::unlink(temporary.c_str());
    return error;
}

} // namespace

OutputError writeOutputFile(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return OutputError::NoFolder;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return errorOf(errno);
        return replaceRegular(path, bytes, nullptr);
    }
    if (S_ISDIR(info.st_mode))
        return OutputError::IsDirectory;
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
        bool wasRegular = false;
        OutputError error = writeInto(path, bytes, wasRegular);
        if (!wasRegular)
            return error;
    } else if (!S_ISREG(info.st_mode)) {
        // Why a block device is refused: a picture or an index written over a disk is never what
        // was meant.
        return OutputError::NotAFile;
    }
    return replaceRegular(path, bytes, S_ISREG(info.st_mode) ? &info : nullptr);
}

const char* outputErrorText(OutputError error)
{
    switch (error) {
    case OutputError::None:
        return "written";
    case OutputError::NoFolder:
        return "no such folder";
    case OutputError::IsDirectory:
        return "is a directory";
    case OutputError::NotAFile:
        return "not a file that can be written";
    case OutputError::AccessDenied:
        return "permission denied";
    case OutputError::ReadOnly:
        return "read-only file system";
    case OutputError::NoSpace:
        return "no space left on device";
    case OutputError::TooLarge:
        return "file too large";
    case OutputError::NoReader:
        return "no process reads the pipe";
    case OutputError::IO:
        break;
    }
    return "cannot be written";
}

} // namespace platform
