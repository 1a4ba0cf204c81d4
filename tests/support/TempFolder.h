#pragma once

// A folder of this process under the system's temp directory, for tests and benchmarks that
// write files: made empty when constructed, removed with all it holds when destroyed. Its name
// holds the process number and a count of the folders this process made, so two runs at once (a
// parallel test run, the same tests in two build trees, two benchmark runs) never share one, and
// the clearing of a stale folder never removes another run's files. Header-only, on the standard
// library and the platform's process number, so the benchmarks use it too.

#include "platform/sys/ProcessId.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

class TempFolder {
public:
    explicit TempFolder(const std::string& stem)
    {
        static std::atomic<int> made { 0 };
        m_path = std::filesystem::temp_directory_path()
            / (stem + "-" + std::to_string(platform::processId()) + "-" + std::to_string(made++));
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string string() const { return m_path.string(); }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
