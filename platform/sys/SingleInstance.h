#pragma once

// One running copy per user folder. The first copy holds an exclusive lock on
// <folder>/<name>.lock and listens on a local socket named after that file; a later copy finds
// the lock taken and asks the first copy through the socket to raise its window. It hands the
// start over only when that copy answers that it raised a window; a copy still starting (its
// window not open yet, its start may yet fail) is asked again until it answers otherwise or lets
// the lock go; a copy that has none to raise (it shows none, or its window has closed because it
// is ending) or that does not answer at all is taken over: the later copy waits a moment for the
// lock, from the answer on, and then runs anyway. Because the lock lives in the user folder, runs
// with different user folders (parallel tests) never see each other. The lock goes with the
// process, so a crashed copy leaves nothing that blocks the next start.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace platform {

class SingleInstance {
public:
    // Raises this copy's window for a later copy: true when it did, false when this copy has no
    // window to raise, nothing while this copy is still starting and cannot tell yet.
    using RaiseHandler = std::function<std::optional<bool>()>;

    SingleInstance(std::string folder, std::string name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy runs: it now holds the lock, and `onRaise` runs (on a listener
    // thread) for every later copy that starts; or it took over from a running copy that has no
    // window or does not answer (held() then tells whether the lock came free meanwhile). False
    // when the running copy raised its window: the start has been handed over. A lock file that
    // cannot be created at all counts as "first copy" so that a read-only folder never stops
    // the program.
    bool acquire(RaiseHandler onRaise);

    bool held() const { return m_lockFd >= 0; }

private:
    enum class Answer { Raised, NoWindow, Starting, None };

    void listen();
    Answer askRunningCopyToRaise();

    std::string m_lockPath;
    std::string m_socketName;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_stopPipe[2] = { -1, -1 };
    RaiseHandler m_onRaise;
    std::thread m_listener;
};

} // namespace platform
