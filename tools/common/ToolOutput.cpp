#include "tools/common/ToolOutput.h"

#include "platform/sys/File.h"
#include "platform/sys/InputFile.h"
#include "platform/sys/OutputFile.h"
#include "platform/sys/SystemPath.h"
#include "tools/common/ToolErrors.h"

#include <atomic>
#include <cstdint>
#include <vector>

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

namespace {

// A new name in the process's private folder: one no other user can take first or point
// elsewhere.
std::string scratchPath(const std::string& name)
{
    static std::atomic<int> made { 0 };
    const std::string& folder = platform::scratchFolder();
    if (folder.empty())
        qelToolFail("no folder for scratch files can be made in $TMPDIR or /tmp");
    // The folder's own bytes travel in the names a library opens through the framework.
    platform::keepSystemFolder(folder);
    return folder + "/" + std::to_string(made++) + "-" + name;
}

} // namespace

ToolScratchFile::ToolScratchFile(const std::string& name)
    : m_path(scratchPath(name))
    , m_pending(m_path)
{
}

ToolScratchFile::~ToolScratchFile()
{
    platform::File::remove(m_path);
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
