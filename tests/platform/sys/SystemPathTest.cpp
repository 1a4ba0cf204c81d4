// A folder the system named in any characters (outside cp1252, not even UTF-8, a backslash) is
// found again under its own bytes when the program appends its cp1252 names to it.

#include "platform/sys/SystemPath.h"

#include "platform/sys/Cp1252.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(SystemPath, AKeptFolderKeepsItsBytesAndTheAppendedNamesAreConverted)
{
    TempFolder root("qel-system-path");
    // "usuário 日本" in UTF-8, a name in bytes that are no UTF-8 at all, and one holding a
    // backslash, which the program's paths take for a separator.
    const std::string folders[] = { "usu\xC3\xA1rio \xE6\x97\xA5\xE6\x9C\xAC", "pasta \xFF\xFE", "a \\ b" };
    for (const std::string& name : folders) {
        SCOPED_TRACE(name);
        std::string folder = (root / name).string();
        fs::create_directories(folder + "/M\xC3\xAD" "dias");
        std::ofstream(folder + "/M\xC3\xAD" "dias/Atlas.DAT") << "x";
        std::string text = platform::keepSystemFolder(folder);
        EXPECT_EQ(text, folder);
        // The content's own names are cp1252 ("Mídias" with 0xED), either separator, any case.
        EXPECT_EQ(platform::systemPath(text + "\\M\xED" "dias\\atlas.dat"), folder + "/M\xC3\xAD" "dias/Atlas.DAT");
        EXPECT_EQ(platform::systemPath(text), folder);
        // A sibling whose name starts with the kept folder's is not under it: that text is
        // cp1252 from its start, a backslash in it a separator.
        std::string sibling = platform::cp1252::toUtf8(text + "2");
        std::replace(sibling.begin(), sibling.end(), '\\', '/');
        EXPECT_EQ(platform::systemPath(text + "2"), sibling);
    }
}
