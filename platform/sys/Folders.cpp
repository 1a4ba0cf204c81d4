#include "platform/sys/Folders.h"

#include "platform/sys/ProgramName.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

    std::string withoutTrailingSeparator(std::string path)
    {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }

    // The user's home folder: $HOME, or, when it is unset or empty (a service, a cleared
    // environment), the one the password database gives the user; never the current folder.
    std::string homeFolder()
    {
        const char* home = std::getenv("HOME");
        if (home && *home)
            return home;
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
            return entry->pw_dir;
        return "/";
    }

} // namespace

std::string programFolder()
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return ".";
    return withoutTrailingSeparator(exe.parent_path().string());
}

std::string userFolderVariable()
{
    return programVariable("USER_DIR");
}

std::string userFolder()
{
    const char* chosen = std::getenv(userFolderVariable().c_str());
    if (chosen && *chosen)
        return withoutTrailingSeparator(chosen);
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    std::string base = dataHome && dataHome[0] == '/' ? std::string(dataHome) : homeFolder() + "/.local/share";
    return withoutTrailingSeparator(base + "/" + programName());
}

bool makeUserFolder()
{
    std::string folder = userFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

} // namespace platform
