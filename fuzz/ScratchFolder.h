#pragma once

// The scratch folder of a fuzz harness's process, where it writes its inputs as files: made at
// the first call, named after the harness and the process number, and removed with what it holds
// when the process exits, which is how libFuzzer ends a run; every process of a run (-jobs, -fork)
// has its own. libFuzzer ends a process that crashed, timed out, ran out of memory or was
// interrupted with _Exit, which runs no exit handler: the folder of such a process is removed by
// the next process of the same harness, once no process has that number. The folder is under
// TMPDIR when it is set, else in memory (/dev/shm) where the system has it, as a fuzzer writes a
// file for each of its many inputs, else in the system's temp directory.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

namespace detail {

    inline std::filesystem::path& scratchPath()
    {
        static std::filesystem::path path;
        return path;
    }

    inline void removeScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(scratchPath(), ignored);
    }

} // namespace detail

// HARNESS names the folder ("qel_index_fuzz"); a program calls this with one name.
inline const std::filesystem::path& scratchFolder(const std::string& harness)
{
    namespace fs = std::filesystem;
    static const bool made = [&harness] {
        std::error_code ignored;
        const char* tmpdir = std::getenv("TMPDIR");
        fs::path base = tmpdir && *tmpdir  ? fs::path(tmpdir)
            : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                           : fs::temp_directory_path();
        std::string stem = harness + "-";
        for (const fs::directory_entry& entry : fs::directory_iterator(base, ignored)) {
            std::string name = entry.path().filename().string();
            if (!name.starts_with(stem))
                continue;
            char* end = nullptr;
            long pid = std::strtol(name.c_str() + stem.size(), &end, 10);
            if (*end == '\0' && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), ignored);
        }
        detail::scratchPath() = base / (stem + std::to_string(::getpid()));
        // A folder left by an earlier process of the same number.
        fs::remove_all(detail::scratchPath(), ignored);
        fs::create_directories(detail::scratchPath());
        std::atexit(detail::removeScratch);
        return true;
    }();
    (void)made;
    return detail::scratchPath();
}

} // namespace fuzz
