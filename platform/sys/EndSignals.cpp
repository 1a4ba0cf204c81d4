#include "platform/sys/EndSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

    constexpr int endSignals[] = { SIGTERM, SIGINT, SIGHUP };
    constexpr char stopByte = 0;

    // Lock-free, so the handler may store into it.
    std::atomic<int> requested = 0;
    static_assert(std::atomic<int>::is_always_lock_free);
    // The self-pipe: the handler writes, the watcher reads. Made by the first object and kept for
    // the process's life: a handler running on another thread when an object goes may still
    // write to it, and a descriptor closed meanwhile could by then be another file's.
    std::atomic<int> pipeWrite = -1;
    int pipeRead = -1;
    // Whether an object lives: only then does a handler's byte wake anyone.
    std::atomic<bool> watching = false;
    struct sigaction previous[std::size(endSignals)];

    void onSignal(int signal)
    {
        requestEnd(signal);
    }

} // namespace

void requestEnd(int signal)
{
    int saved = errno;
    int expected = 0;
    requested.compare_exchange_strong(expected, signal);
    char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost when this write fails.
    if (int fd = pipeWrite.load(); fd >= 0 && watching.load())
        (void)!::write(fd, &byte, 1);
    errno = saved;
}

EndSignals::EndSignals(std::function<void()> wake)
    : m_wake(std::move(wake))
{
    requested = 0;
    int fds[2];
    if (pipeWrite.load() < 0 && ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        // The watcher blocks on its end; only the handler's end must never block.
        ::fcntl(fds[0], F_SETFL, 0);
        pipeRead = fds[0];
        pipeWrite = fds[1];
    }
    if (pipeWrite.load() >= 0) {
        watching = true;
        m_watcher = std::thread([this] { watch(); });
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the program notices the request at its next look.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(endSignals); ++i)
        ::sigaction(endSignals[i], &action, &previous[i]);
}

EndSignals::~EndSignals()
{
    for (size_t i = 0; i < std::size(endSignals); ++i)
        ::sigaction(endSignals[i], &previous[i], nullptr);
    if (m_watcher.joinable()) {
        watching = false;
        // The watcher empties the pipe, so a full one takes the stop byte in a moment. A
        // handler's byte written after it waits in the pipe for the next object's watcher,
        // which only wakes its window layer once for nothing.
        while (::write(pipeWrite.load(), &stopByte, 1) < 0 && (errno == EAGAIN || errno == EINTR))
            std::this_thread::yield();
        m_watcher.join();
    }
    requested = 0;
}

void EndSignals::watch()
{
    while (true) {
        char byte = 0;
        ssize_t n = ::read(pipeRead, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || byte == stopByte)
            return;
        if (m_wake)
            m_wake();
    }
}

int endRequested()
{
    return requested.load();
}

} // namespace platform
