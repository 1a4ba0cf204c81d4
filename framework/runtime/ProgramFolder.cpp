#include "framework/runtime/ProgramFolder.h"

#include "framework/runtime/Path.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/SystemPath.h"

#include <filesystem>

namespace {

qelProgramFolder& folderNow()
{
    // Never destroyed: the value must not be released after the allocator has gone.
    static qelProgramFolder* folder = new qelProgramFolder;
    return *folder;
}

std::string absoluteFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    std::string made = error ? folder : absolute.lexically_normal().string();
    while (made.size() > 1 && made.back() == '/')
        made.pop_back();
    return made;
}

} // namespace

const qelProgramFolder& qelProgramFolderNow()
{
    return folderNow();
}

void qelSetProgramFolder(const std::string& folder, bool sourceDisk)
{
    qelProgramFolder& now = folderNow();
    now.utf8 = absoluteFolder(folder);
    // The folder's own bytes, whatever characters they spell: the paths under it find it again.
    std::string text = platform::keepSystemFolder(now.utf8);
    now.text = qelStringValueN(text.data(), int32_t(text.size()));
    now.sourceDisk = sourceDisk;
}

void qelForgetProgramFolder()
{
    folderNow() = qelProgramFolder {};
}

qelValue qelAppDirectory()
{
    return folderNow().text;
}

void qelSetAppDirectoryFromPath(const qelValue& programPath)
{
    qelProgramFolder& now = folderNow();
    now.text = qelDirectoryPart(programPath);
    now.utf8 = now.text.isString() ? platform::systemPath(qelCString(now.text)) : std::string();
    now.sourceDisk = false;
}
