#pragma once

// A program started by this one with its standard input and output as pipes, a line at a time
// (the explorer of tests/explore drives the program through them). Its standard error goes to a
// file, or joins its output. Reads wait on the real clock only up to the time given, a guard
// against a child that stops answering.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class ChildProcess {
public:
    // Starts argv[0] (a path) with the arguments in the working folder `folder`, its environment
    // this process's with `variables` set; its standard error is written to `errorFile`, or, when
    // that is empty, to its output pipe with its standard output, in the order written. Returns
    // once the program's image runs (or the child ended without it). Null with the reason in
    // `error` when it cannot start. A `fileSizeLimit` above 0 is the largest file, in bytes, the
    // child may write (the system's file-size limit, as `ulimit -f` sets it for a shell's
    // children): a write past it fails, or ends the child by SIGXFSZ unless it ignores that. The
    // child starts with that signal as this program started with it, also once the program
    // ignores it for itself (EndSignals.h).
    static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv,
        const std::vector<std::pair<std::string, std::string>>& variables, const std::string& folder,
        const std::string& errorFile, std::string& error, int64_t fileSizeLimit = 0);
    // A child still running is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the child no longer reads its input.
    bool writeLine(const std::string& line);
    void closeInput();
    enum class Read { Line, End, TimedOut };
    // The next line of its output, without the line break.
    Read readLine(std::string& line, int timeoutMs);
    // Asks the child to end (SIGTERM), as a session's logout does; false when it has ended.
    bool terminate();
    // Waits up to timeoutMs until the child catches SIGTERM (its handler is set, as the system's
    // process status tells), polling; false when it ended or the time ran out first. What runs
    // before the handler is set (the system loading the program's libraries) cannot answer a
    // signal, whatever the program does.
    bool waitUntilCatchingTerminate(int timeoutMs);
    // Waits up to timeoutMs for the end without closing its input or killing it (what it still
    // writes is read and dropped); whether it ended.
    bool waitForEnd(int timeoutMs);
    // Waits up to timeoutMs for the end, then kills it. The exit status, or 128 + the signal
    // that ended it.
    int finish(int timeoutMs);
    // Whether finish had to kill it.
    bool killed() const { return m_killed; }
    // The child's process number (for a limit set on it while it runs).
    int pid() const { return m_pid; }

private:
    ChildProcess() = default;
    int m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_buffered;
    bool m_outputEnded = false;
    int m_status = -1;
    bool m_reaped = false;
    bool m_killed = false;
};

} // namespace platform
