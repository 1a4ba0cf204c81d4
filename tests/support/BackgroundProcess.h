#pragma once

// A server that a test starts and stops itself (a display server, a print scheduler). The
// command runs in the background under `timeout`, so it ends by itself within its limit even
// when the test dies; its output goes to a file the test may read; it is stopped, and waited
// for within a bound, when the object goes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace qel::test {

class BackgroundProcess {
public:
    // Runs COMMAND (a shell command line) for at most LIMITSECONDS, its standard output and
    // error going to OUTPUTFILE.
    BackgroundProcess(const std::string& command, int limitSeconds, const std::string& outputFile)
    {
        std::string line = "timeout " + std::to_string(limitSeconds) + " " + command + " >'" + outputFile
            + "' 2>&1 </dev/null & echo $!";
        if (FILE* pipe = ::popen(line.c_str(), "r")) {
            char text[32] = {};
            if (std::fgets(text, sizeof text, pipe))
                m_pid = std::atol(text);
            ::pclose(pipe);
        }
        m_startTime = readStat().startTime;
    }
    ~BackgroundProcess() { stop(); }
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // Whether the command is still there (a process that has ended but not yet been reaped
    // counts as gone). A process id is used again once its process is gone, soon where many
    // tests start processes at once: a process with the id that started at another time is
    // another process.
    bool running() const
    {
        if (m_startTime.empty())
            return false;
        Stat stat = readStat();
        return stat.state != "Z" && stat.state != "X" && stat.startTime == m_startTime;
    }

    // Asks the command to end (`timeout` passes the signal on) and waits at most five seconds
    // for it to go. A command already gone is left alone: its id may be another's now.
    void stop()
    {
        if (!running()) {
            m_pid = 0;
            return;
        }
        std::system(("kill " + std::to_string(m_pid) + " 2>/dev/null").c_str());
        for (int i = 0; i < 100 && running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_pid = 0;
    }

private:
    // The process's state and its start time in clock ticks since boot: the 3rd and the 22nd
    // fields of its stat line, after the name in parentheses (which may hold blanks). Both
    // empty when the process is gone.
    struct Stat {
        std::string state;
        std::string startTime;
    };
    Stat readStat() const
    {
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
        std::string line;
        if (m_pid <= 0 || !std::getline(in, line))
            return {};
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        Stat stat;
        fields >> stat.state;
        for (int number = 4; number <= 22; ++number)
            if (!(fields >> stat.startTime))
                return {};
        return stat;
    }

    long m_pid = 0;
    std::string m_startTime;
};

// Calls READY until it answers true, at most LIMITMS milliseconds by the clock (the time READY
// itself takes, a command it runs on a loaded machine, counts); its last answer. The pause between
// calls starts at 50 ms and grows by half each time up to 250 ms: what comes soon is seen soon,
// and a long wait (a window's start under the sanitizers takes seconds) does not start a command
// or take a window's picture twenty times a second all through.
template<typename Ready> bool pollUntil(Ready ready, int limitMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    int pauseMs = 50;
    while (true) {
        if (ready())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        pauseMs = std::min(pauseMs + pauseMs / 2, 250);
    }
}

} // namespace qel::test
