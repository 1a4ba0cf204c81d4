#include "platform/sys/Folders.h"
#include "platform/sys/ProcessId.h"
#include "platform/sys/ProgramName.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

TEST(Folders, ProgramFolderHoldsTheRunningProgram)
{
    std::string folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(fs::exists(fs::path(folder) / "platform_sys_tests"));
}

TEST(Folders, UserFolderChoice)
{
    fs::path base = fs::temp_directory_path()
        / ("folders-test-" + std::to_string(platform::processId()));
    // The variable and the data folder's name come from the program's name.
    setProgramName("velarim");
    EXPECT_EQ(userFolderVariable(), "VELARIM_USER_DIR");

    // The variable wins. The folder is named, not made, until a save asks for it.
    ::setenv(userFolderVariable().c_str(), (base / "user/").c_str(), 1);
    EXPECT_EQ(userFolder(), (base / "user").string());
    EXPECT_FALSE(fs::exists(base));
    EXPECT_TRUE(makeUserFolder());
    EXPECT_TRUE(fs::is_directory(base / "user"));

    // Without it: the XDG data folder, even when the program's folder could be written.
    ::unsetenv(userFolderVariable().c_str());
    ::setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
    EXPECT_EQ(userFolder(), (base / "data/velarim").string());
    EXPECT_FALSE(fs::exists(base / "data"));
    EXPECT_TRUE(makeUserFolder());
    EXPECT_TRUE(fs::is_directory(base / "data/velarim"));

    // A file where the folder should be: it cannot be made.
    fs::remove(base / "data/velarim");
    std::ofstream(base / "data/velarim") << "a file";
    EXPECT_FALSE(makeUserFolder());
    fs::remove_all(base);
}

// Without HOME (unset, or empty) the home comes from the user's entry in the password database,
// never from the folder the program was started in.
TEST(Folders, UserFolderWithoutHomeIsNotTheCurrentFolder)
{
    fs::path base = fs::temp_directory_path() / ("folders-home-test-" + std::to_string(platform::processId()));
    fs::create_directories(base);
    fs::path before = fs::current_path();
    fs::current_path(base);
    setProgramName("velarim");
    ::unsetenv(userFolderVariable().c_str());
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    for (bool unset : { true, false }) {
        SCOPED_TRACE(unset ? "HOME unset" : "HOME empty");
        if (unset)
            ::unsetenv("HOME");
        else
            ::setenv("HOME", "", 1);
        fs::path folder = userFolder();
        EXPECT_TRUE(folder.is_absolute()) << folder;
        EXPECT_EQ(folder.filename(), "velarim");
        EXPECT_FALSE(fs::exists(base / ".local")) << "made in the current folder";
    }
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    fs::current_path(before);
    fs::remove_all(base);
}
