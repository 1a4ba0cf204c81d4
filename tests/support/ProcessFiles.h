#pragma once

// What the system's processes are and hold, as /proc lists them: for the tests that a process
// the program started holds none of its files once it should have let them go.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qel::test {

// The numbers of the processes the system lists now.
inline std::vector<std::string> processIds()
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::string name = entry.path().filename().string();
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
            found.push_back(name);
    }
    return found;
}

// The text of /proc/PID/NAME ("cmdline", "environ"), its NUL separators as they are; empty when
// it cannot be read (the process has gone, or is not ours to read).
inline std::string procText(const std::string& pid, const char* name)
{
    std::ifstream in("/proc/" + pid + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each open descriptor of a process other than SKIP whose file HOLDS(path) accepts, a line each:
// "PID: path (its command line up to the first NUL)"; empty when none is.
template<typename Holds> std::string filesHeld(const Holds& holds, const std::string& skip = {})
{
    std::string held;
    for (const std::string& pid : processIds()) {
        if (pid == skip)
            continue;
        std::error_code gone;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/" + pid + "/fd", gone)) {
            std::error_code unreadable;
            std::filesystem::path target = std::filesystem::read_symlink(fd.path(), unreadable);
            if (!unreadable && holds(target))
                held += pid + ": " + target.string() + " (" + procText(pid, "cmdline").c_str() + ")\n";
        }
    }
    return held;
}

} // namespace qel::test
