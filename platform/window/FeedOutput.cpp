#include "platform/window/FeedOutput.h"

#include "platform/sys/EndSignals.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

    // write(), with the SIGPIPE that a pipe whose reader went away raises kept from ending the
    // process: the signal is blocked on this thread (the system sends it to the writing thread)
    // and taken back, so the write fails with EPIPE. The process's own handling of SIGPIPE stays
    // as it was for every other write.
    ssize_t writeWithoutPipeSignal(int fd, const char* bytes, size_t size)
    {
        sigset_t pipeSignal, previous, pending;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
        // One that was waiting before is not this write's to take.
        bool waitingBefore = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
        ssize_t n = ::write(fd, bytes, size);
        int code = errno;
        if (n < 0 && code == EPIPE && !waitingBefore) {
            timespec none = {};
            while (::sigtimedwait(&pipeSignal, nullptr, &none) < 0 && errno == EINTR) { }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        errno = code;
        return n;
    }

} // namespace

FeedOutput::Outcome FeedOutput::flush()
{
    if (m_failure != 0) {
        m_gathered.clear();
        return Outcome::Failed;
    }
    if (!m_stream || m_gathered.empty()) {
        m_gathered.clear();
        return Outcome::Written;
    }
    std::string bytes = std::move(m_gathered);
    m_gathered.clear();
    int fd = ::fileno(m_stream);
    if (fd < 0) {
        errno = 0;
        std::fwrite(bytes.data(), 1, bytes.size(), m_stream);
        if (std::fflush(m_stream) != 0 || std::ferror(m_stream)) {
            m_failure = errno != 0 ? errno : EIO;
            return Outcome::Failed;
        }
        return Outcome::Written;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        if (!waitForOutputOrEnd(fd))
            return Outcome::EndAsked;
        // Why PIPE_BUF: a pipe that polls writable has a free page, which takes that much whole.
        size_t chunk = std::min<size_t>(bytes.size() - done, PIPE_BUF);
        ssize_t n = writeWithoutPipeSignal(fd, bytes.data() + done, chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0) {
            // A write that takes nothing and tells nothing: the device has no room.
            m_failure = n < 0 ? errno : ENOSPC;
            return Outcome::Failed;
        }
        done += size_t(n);
    }
    return Outcome::Written;
}

} // namespace platform
