#include "tools/common/ToolOutput.h"

#include "platform/sys/InputFile.h"
#include "platform/sys/File.h"
#include "platform/sys/OutputFile.h"
#include "platform/sys/ProcessId.h"
#include "tools/common/ToolErrors.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

// The scratch files that live, for the exit on an error to remove; the disk builder makes its
// movies on threads of their own.
std::mutex scratchMutex;
std::vector<std::string> livingScratchFiles;

} // namespace

bool qelToolTryWriteOutput(const std::string& path, std::string_view bytes, std::string& error)
{
    platform::OutputError code = platform::writeOutputFile(path, bytes);
    if (code == platform::OutputError::None) {
        error.clear();
        return true;
    }
    error = path + ": " + platform::outputErrorText(code);
    return false;
}

void qelToolWriteOutput(const std::string& path, std::string_view bytes)
{
    std::string error;
    if (!qelToolTryWriteOutput(path, bytes, error))
        qelToolFail(error);
}

void qelToolWriteOutput(const std::string& path, const std::vector<uint8_t>& bytes)
{
    qelToolWriteOutput(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ToolScratchFile::ToolScratchFile(const std::string& name)
{
    static std::atomic<int> made { 0 };
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
    if (folder.empty())
        folder = "/tmp";
    m_path = (folder / ("qel-" + std::to_string(platform::processId()) + "-" + std::to_string(made++) + "-" + name))
                 .string();
    platform::File::remove(m_path);
    std::lock_guard lock(scratchMutex);
    livingScratchFiles.push_back(m_path);
}

ToolScratchFile::~ToolScratchFile()
{
    platform::File::remove(m_path);
    std::lock_guard lock(scratchMutex);
    livingScratchFiles.erase(
        std::remove(livingScratchFiles.begin(), livingScratchFiles.end(), m_path), livingScratchFiles.end());
}

bool ToolScratchFile::tryWriteTo(const std::string& output, std::string& error) const
{
    std::string bytes;
    // The file is the tool's own, just written: no bound but the memory.
    platform::InputError code = platform::readInputFile(m_path, SIZE_MAX, bytes);
    if (code != platform::InputError::None) {
        error = m_path + ": " + platform::inputErrorText(code);
        return false;
    }
    return qelToolTryWriteOutput(output, bytes, error);
}

void ToolScratchFile::writeTo(const std::string& output) const
{
    std::string error;
    if (!tryWriteTo(output, error))
        qelToolFail(error);
}

void qelToolRemoveScratchFiles()
{
    std::lock_guard lock(scratchMutex);
    for (const std::string& path : livingScratchFiles)
        platform::File::remove(path);
}
