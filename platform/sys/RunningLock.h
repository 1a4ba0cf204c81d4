#pragma once

// A lock file that every copy of a program working on a folder holds shared for the whole of its
// run: a copy that can take it alone knows no other copy is there. The hold is taken for sure:
// a copy that finds another taking it alone (that one's own look around, a short while) waits
// for it rather than running without a hold, which would leave it unseen by every later start.

#include <functional>
#include <string>

namespace platform {

class RunningLock {
public:
    RunningLock() = default;
    ~RunningLock();
    RunningLock(const RunningLock&) = delete;
    RunningLock& operator=(const RunningLock&) = delete;

    // Runs `alone` when no other copy holds the lock at PATH (made when missing), and then, or
    // at once, holds it shared until release or the end of the process. False, and nothing held,
    // when the lock file cannot be opened.
    bool hold(const std::string& path, const std::function<void()>& alone);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace platform
