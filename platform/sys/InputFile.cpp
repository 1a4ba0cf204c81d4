#include "platform/sys/InputFile.h"
#include "platform/sys/EndSignals.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

InputError inputErrorOf(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return InputError::NotFound;
    case EISDIR:
        return InputError::IsDirectory;
    case EACCES:
    case EPERM:
        return InputError::AccessDenied;
    case ENAMETOOLONG:
        return InputError::NameTooLong;
    default:
        return InputError::IO;
    }
}

// Reads until the end of the input or until more than `limit` bytes have come. The descriptor is
// non-blocking; unless it is a regular file, each read waits first for something to read, and
// the program's request to end ends that wait.
InputError readAll(int fd, bool regular, size_t limit, std::string& bytes)
{
    // Why: pieces of 64 KiB keep the reads few while an endless input costs at most one piece
    // past the bound.
    constexpr size_t piece = 64 * 1024;
    for (;;) {
        if (bytes.size() > limit)
            return InputError::TooLarge;
        // Room up to one byte past the bound, the byte that shows an input too large; a bound of
        // SIZE_MAX has no byte past it (limit + 1 would wrap to nothing).
        size_t room = limit - bytes.size();
        if (room < SIZE_MAX)
            ++room;
        size_t want = room < piece ? room : piece;
        size_t start = bytes.size();
        bytes.resize(start + want);
        if (!regular && !waitForInputOrEnd(fd)) {
            bytes.clear();
            return InputError::Ended;
        }
        ssize_t got;
        do {
            got = ::read(fd, bytes.data() + start, want);
        } while (got < 0 && errno == EINTR);
        // Another reader of the device took what there was: the wait starts again.
        if (got < 0 && errno == EAGAIN && !regular) {
            bytes.resize(start);
            continue;
        }
        if (got < 0) {
            InputError error = inputErrorOf(errno);
            bytes.clear();
            return error == InputError::NotFound ? InputError::IO : error;
        }
        bytes.resize(start + size_t(got));
        if (got == 0)
            return InputError::None;
    }
}

} // namespace

InputError readInputFile(const std::string& path, size_t limit, std::string& bytes)
{
    bytes.clear();
    if (path.empty())
        return InputError::NotFound;
    // Why O_NONBLOCK: the open of a FIFO would wait until another program opens its other end,
    // deaf to the requests to end; the wait is the reads' (readAll), which ends at one.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return inputErrorOf(errno);
    struct stat info;
    InputError error = InputError::None;
    if (fstat(fd, &info) != 0)
        error = inputErrorOf(errno);
    else if (S_ISDIR(info.st_mode))
        error = InputError::IsDirectory;
    else if (S_ISREG(info.st_mode) && uint64_t(info.st_size) > limit)
        error = InputError::TooLarge;
    if (error == InputError::None) {
        // A regular file's size is known: one allocation, then the same bounded loop (the file
        // may grow while it is read).
        if (S_ISREG(info.st_mode))
            bytes.reserve(size_t(info.st_size) + 1);
        error = readAll(fd, S_ISREG(info.st_mode), limit, bytes);
    }
    ::close(fd);
    if (error != InputError::None)
        bytes = std::string();
    return error;
}

const char* inputErrorText(InputError error)
{
    switch (error) {
    case InputError::None:
        return "read";
    case InputError::NotFound:
        return "no such file";
    case InputError::IsDirectory:
        return "is a directory";
    case InputError::AccessDenied:
        return "permission denied";
    case InputError::TooLarge:
        return "file too large";
    case InputError::NameTooLong:
        return "file name too long";
    case InputError::Ended:
        return "the program was asked to end while it waited for it";
    case InputError::IO:
        break;
    }
    return "cannot be read";
}

} // namespace platform
