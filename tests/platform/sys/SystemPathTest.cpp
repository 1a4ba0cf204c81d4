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

// A message names a file as the system names it: under a kept folder, its own bytes and slashes
// for the content's backslashes, the file's own letter case; in the reader's cp1252, which the
// screen turns back into the system's bytes (what cp1252 lacks shows as '?').
TEST(SystemPath, AShownPathIsTheSystemsNameForTheReader)
{
    TempFolder root("qel-shown-path");
    struct Case {
        std::string folder; // UTF-8, as the system names it
        std::string shown; // the kept folder as the reader reads it (cp1252)
    };
    const Case cases[] = {
        { "Almanaque A\xC3\xA7\xC3\xA3o", "Almanaque A\xE7\xE3o" },
        { "usu\xC3\xA1rio \xE6\x97\xA5\xE6\x9C\xAC", "usu\xE1rio ??" },
        { "a \\ b", "a \\ b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string folder = (root / c.folder / "disk").string();
        fs::create_directories(folder + "/Media/Movies");
        std::ofstream(folder + "/Media/Movies/VD0002.avi") << "x";
        std::string text = platform::keepSystemFolder(folder);
        std::string shownFolder = (root / c.shown / "disk").string();
        // A file that is there, named in another letter case, and one that is missing.
        EXPECT_EQ(platform::shownPath(text + "\\Media\\Movies\\vd0002.avi"), shownFolder + "/Media/Movies/VD0002.avi");
        EXPECT_EQ(platform::shownPath(text + "\\Media\\Movies\\vd0001.avi"), shownFolder + "/Media/Movies/vd0001.avi");
    }
    // Shown, a folder in cp1252's letters reads as the system's own bytes again.
    std::string folder = (root / cases[0].folder / "disk").string();
    EXPECT_EQ(platform::cp1252::toUtf8(platform::shownPath(folder + "\\Media")), folder + "/Media");
}
