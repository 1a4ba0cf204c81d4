#include "platform/sys/RunningLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

    // Blocks until the lock is had; a signal only interrupts the wait.
    bool lockWaiting(int fd, int mode)
    {
        int r;
        do {
            r = ::flock(fd, mode);
        } while (r != 0 && errno == EINTR);
        return r == 0;
    }

} // namespace

RunningLock::~RunningLock()
{
    release();
}

bool RunningLock::hold(const std::string& path, const std::function<void()>& alone)
{
    release();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Alone is only ever tried, never waited for: a copy holding it shared waits for nothing,
    // and one holding it alone only looks around, so every wait below ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && alone)
        alone();
    // From alone to shared the system may let the lock go before taking it again, and another
    // copy may take it alone in between: the wait covers that as it covers a copy found alone.
    if (!lockWaiting(fd, LOCK_SH)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void RunningLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
