#include "platform/sys/EndSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

    constexpr int endSignals[] = { SIGTERM, SIGINT, SIGHUP };
    constexpr char stopByte = 0;

    // What the program's process and the child of a forking call both see: memory shared
    // between them, made before any child. Lock-free atomics, so the handlers of both may use it.
    struct Shared {
        // The signal that asked for the end (the first), or 0; written by the program only.
        std::atomic<int> requested { 0 };
        // The child of the forking call in progress, or 0; written by the child as it starts.
        std::atomic<pid_t> child { 0 };
    };
    static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

    Shared* makeShared()
    {
        void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        // Without shared memory a child started just as the end is asked for is not told of it
        // at its start; the forwarded signal still ends it.
        static Shared unshared;
        return memory == MAP_FAILED ? &unshared : new (memory) Shared;
    }
    Shared* const shared = makeShared();

    // The process that makes the forking call, and whether this thread is inside one: the child
    // inherits both, and only a child of such a call takes the rule (the launches of other
    // programs fork too, and must outlive the program).
    pid_t programProcess = 0;
    thread_local bool inForkingCall = false;
    // The self-pipe: the handler writes, the watcher reads. Made by the first object and kept for
    // the process's life: a handler running on another thread when an object goes may still
    // write to it, and a descriptor closed meanwhile could by then be another file's.
    std::atomic<int> pipeWrite = -1;
    int pipeRead = -1;
    // Whether an object lives: only then does a handler's byte wake anyone.
    std::atomic<bool> watching = false;
    // Readable from the request to end until the first object goes (an event counter nobody
    // reads meanwhile), for the waits on input that may never come (waitForInputOrEnd). Made by
    // the first object and kept for the process's life, as the self-pipe is.
    std::atomic<int> endEvent = -1;
    struct sigaction previous[std::size(endSignals)];
    // The watcher, made by the first object, and the wake of the last object made, which the
    // watcher calls under the lock, so that the wake of an object gone is called no more.
    std::thread watcher;
    std::mutex wakeMutex;
    const std::function<void()>* currentWake = nullptr;
    // The last object made (main thread only).
    EndSignals* innermost = nullptr;

    // Reads the self-pipe until the stop byte, waking the current object's window layer at each
    // signal's byte.
    void watch()
    {
        while (true) {
            char byte = 0;
            ssize_t n = ::read(pipeRead, &byte, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || byte == stopByte)
                return;
            std::lock_guard lock(wakeMutex);
            if (currentWake && *currentWake)
                (*currentWake)();
        }
    }

    // Ends the watcher and waits for it; nothing when none runs. Also at the exit: the process
    // may end through exit() while an object lives (a headless run that cannot go on ends from
    // within the run), and the exit must not destroy the running thread's object (that ends the
    // process with std::terminate) nor leave the thread waking a window layer meanwhile. The
    // exit calls it before that object's destructor, as it was registered after the object was
    // made.
    void stopWatcher()
    {
        if (!watcher.joinable())
            return;
        watching = false;
        // The watcher empties the pipe, so a full one takes the stop byte in a moment. A
        // handler's byte written after it waits in the pipe for the next object's watcher,
        // which only wakes its window layer once for nothing.
        while (::write(pipeWrite.load(), &stopByte, 1) < 0 && (errno == EAGAIN || errno == EINTR))
            std::this_thread::yield();
        watcher.join();
    }

    void onSignal(int signal)
    {
        requestEnd(signal);
    }

    // The end signal in the child of a forking call: one from outside (the terminal's Ctrl+C
    // reaches the whole process group, a `kill` may name the child) asks the program to end as
    // well, unless the program asked first (then it came from the program); the child ends.
    void onSignalInChild(int signal)
    {
        if (shared->requested.load() == 0 && ::getppid() == programProcess)
            ::kill(programProcess, signal);
        ::_exit(128 + signal);
    }

    // Runs in every child the process forks, before fork() returns there; only async-signal-safe
    // calls.
    void atForkInChild()
    {
        if (!inForkingCall)
            return;
        inForkingCall = false;
        struct sigaction action = {};
        action.sa_handler = onSignalInChild;
        sigemptyset(&action.sa_mask);
        for (int signal : endSignals)
            ::sigaction(signal, &action, nullptr);
        // The program's process gone, however (a SIGKILL, a crash), the child goes too.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Published before the request is looked at, as the program's handler stores the request
        // before it looks for a child: one of the two sees the other.
        shared->child.store(::getpid());
        if (::getppid() != programProcess || shared->requested.load() != 0)
            ::_exit(128 + SIGTERM);
    }

} // namespace

void requestEnd(int signal)
{
    int saved = errno;
    int expected = 0;
    shared->requested.compare_exchange_strong(expected, signal);
    // The child of a forking call goes at once: the call returns, and the program sees the
    // request. Why a child reaped by the call but not yet cleared is no risk: its number comes
    // back only after the system went through all the others.
    if (pid_t child = shared->child.load(); child > 0)
        ::kill(child, signal);
    char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost when this write fails.
    if (int fd = pipeWrite.load(); fd >= 0 && watching.load())
        (void)!::write(fd, &byte, 1);
    uint64_t one = 1;
    if (int fd = endEvent.load(); fd >= 0 && watching.load())
        (void)!::write(fd, &one, sizeof one);
    errno = saved;
}

EndSignals::EndSignals(std::function<void()> wake)
    : m_wake(std::move(wake))
    , m_outer(innermost)
{
    innermost = this;
    if (m_outer) {
        std::lock_guard lock(wakeMutex);
        currentWake = &m_wake;
        return;
    }
    shared->requested = 0;
    currentWake = &m_wake;
    int fds[2];
    if (pipeWrite.load() < 0 && ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        // The watcher blocks on its end; only the handler's end must never block.
        ::fcntl(fds[0], F_SETFL, 0);
        pipeRead = fds[0];
        pipeWrite = fds[1];
    }
    if (endEvent.load() < 0)
        endEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (pipeWrite.load() >= 0) {
        static std::once_flag once;
        std::call_once(once, [] { std::atexit(stopWatcher); });
        watching = true;
        watcher = std::thread(watch);
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the program notices the request at its next look.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(endSignals); ++i)
        ::sigaction(endSignals[i], &action, &previous[i]);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

EndSignals::~EndSignals()
{
    innermost = m_outer;
    if (m_outer) {
        std::lock_guard lock(wakeMutex);
        currentWake = &m_outer->m_wake;
        return;
    }
    for (size_t i = 0; i < std::size(endSignals); ++i)
        ::sigaction(endSignals[i], &previous[i], nullptr);
    stopWatcher();
    currentWake = nullptr;
    shared->requested = 0;
    // The request is forgotten: the counter is emptied.
    uint64_t count;
    if (int fd = endEvent.load(); fd >= 0)
        (void)!::read(fd, &count, sizeof count);
}

int endRequested()
{
    return shared->requested.load();
}

bool endRequestsTaken()
{
    return innermost != nullptr;
}

bool waitForInputOrEnd(int fd)
{
    int event = watching.load() ? endEvent.load() : -1;
    while (true) {
        if (event >= 0 && shared->requested.load() != 0)
            return false;
        pollfd fds[2] = { { fd, POLLIN, 0 }, { event, POLLIN, 0 } };
        int ready = ::poll(fds, event >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno != EINTR)
            return true;
        if (event >= 0 && shared->requested.load() != 0)
            return false;
        if (ready > 0 && fds[0].revents != 0)
            return true;
    }
}

bool waitForOutputOrEnd(int fd)
{
    int event = watching.load() ? endEvent.load() : -1;
    while (true) {
        pollfd fds[2] = { { fd, POLLOUT, 0 }, { event, POLLIN, 0 } };
        int ready = ::poll(fds, event >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno != EINTR)
            return true;
        if (ready > 0 && fds[0].revents != 0)
            return true;
        if (event >= 0 && shared->requested.load() != 0)
            return false;
    }
}

void runForkingCall(const std::function<void()>& call)
{
    static std::once_flag once;
    std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, atForkInChild); });
    programProcess = ::getpid();
    inForkingCall = true;
    call();
    inForkingCall = false;
    shared->child = 0;
}

} // namespace platform
