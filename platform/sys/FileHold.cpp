#include "platform/sys/FileHold.h"

#include "platform/sys/EndSignals.h"
#include "platform/sys/MapGuard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

    int openForLock(const std::string& path)
    {
        // Read and write where the file allows it: a file system that takes whole-file locks as
        // byte-range ones (a network home) grants an exclusive one only on a writable
        // descriptor. Nothing is written through it.
        int fd;
        do {
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY)) {
            do {
                fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            } while (fd < 0 && errno == EINTR);
        }
        return fd;
    }

} // namespace

FileHold::~FileHold()
{
    release();
}

FileHold::FileHold(FileHold&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
{
}

FileHold& FileHold::operator=(FileHold&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void FileHold::release()
{
    if (m_data) {
        unguardMap(m_data);
        ::munmap(m_data, m_size);
    }
    m_data = nullptr;
    m_size = 0;
    // Closing the descriptor lets the lock go.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

FileHold FileHold::take(const std::string& path, bool exclusive, int waitMilliseconds, int64_t largest, HoldError* error)
{
    using Clock = std::chrono::steady_clock;
    auto answer = [&](HoldError why) {
        if (error)
            *error = why;
        return FileHold();
    };
    if (path.empty())
        return answer(HoldError::Failed);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(waitMilliseconds, 0));
    // A wait begun before the program was asked to end ends at the request: the end tries again
    // for the time it has. One begun after it (the end's own try) waits its time.
    bool endCuts = endRequested() == 0;
    // Why 1 ms, doubled up to 32 ms: a save of this program holds a user file for a few
    // milliseconds, so the first looks come soon; later ones come seldom enough to cost nothing
    // while another program keeps its lock.
    auto pause = std::chrono::milliseconds(1);
    constexpr auto longestPause = std::chrono::milliseconds(32);
    for (;;) {
        int fd = openForLock(path);
        if (fd < 0)
            return answer(errno == ENOENT || errno == ENOTDIR ? HoldError::Missing : HoldError::Failed);
        struct stat locked;
        if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            ::close(fd);
            return answer(HoldError::Failed);
        }
        int result;
        do {
            result = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0 && errno != EWOULDBLOCK) {
            ::close(fd);
            return answer(HoldError::Failed);
        }
        if (result == 0) {
            // The lock is on the file the name has now, or on one a writer has since put out of
            // its place: then the name's new file is the one to hold.
            struct stat named;
            bool nameGone = false;
            if (::stat(path.c_str(), &named) != 0)
                nameGone = errno == ENOENT || errno == ENOTDIR;
            else if (named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) {
                if (::fstat(fd, &locked) != 0) {
                    ::close(fd);
                    return answer(HoldError::Failed);
                }
                if (largest >= 0 && locked.st_size > largest) {
                    ::close(fd);
                    return answer(HoldError::TooLarge);
                }
                FileHold hold;
                hold.m_fd = fd;
                if (largest >= 0 && locked.st_size > 0) {
                    size_t size = size_t(locked.st_size);
                    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
                    if (data == MAP_FAILED)
                        return answer(HoldError::Failed);
                    if (!guardMap(static_cast<uint8_t*>(data), size, false, path)) {
                        ::munmap(data, size);
                        return answer(HoldError::Failed);
                    }
                    hold.m_data = static_cast<uint8_t*>(data);
                    hold.m_size = size;
                }
                if (error)
                    *error = HoldError::None;
                return hold;
            }
            ::close(fd);
            if (nameGone)
                return answer(HoldError::Missing);
            // Taken again at once: the name has its new file already.
            if (Clock::now() < deadline)
                continue;
            return answer(HoldError::Busy);
        }
        ::close(fd);
        if (Clock::now() >= deadline || (endCuts && endRequested()))
            return answer(HoldError::Busy);
        std::this_thread::sleep_for(std::min(pause, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         deadline - Clock::now() + std::chrono::milliseconds(1))));
        pause = std::min(pause * 2, longestPause);
    }
}

} // namespace platform
