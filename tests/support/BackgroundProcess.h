#pragma once

// A server that a test starts and stops itself (a display server, a print scheduler). The
// command runs in the background under `timeout`, so it ends by itself within its limit even
// when the test dies; its output goes to a file the test may read; it is stopped, and waited
// for within a bound, when the object goes.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    }
    ~BackgroundProcess() { stop(); }
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // Whether the command is still there (a process that has ended but not yet been reaped
    // counts as gone).
    bool running() const
    {
        if (m_pid <= 0)
            return false;
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string pid, name, state;
        if (!(stat >> pid >> name >> state))
            return false;
        return state != "Z" && state != "X";
    }

    // Asks the command to end (`timeout` passes the signal on) and waits at most five seconds
    // for it to go.
    void stop()
    {
        if (m_pid <= 0)
            return;
        std::system(("kill " + std::to_string(m_pid) + " 2>/dev/null").c_str());
        for (int i = 0; i < 100 && running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_pid = 0;
    }

private:
    long m_pid = 0;
};

// Calls READY every 50 ms until it answers true, at most LIMITMS milliseconds; its last answer.
template<typename Ready> bool pollUntil(Ready ready, int limitMs)
{
    for (int waited = 0;; waited += 50) {
        if (ready())
            return true;
        if (waited >= limitMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace qel::test
