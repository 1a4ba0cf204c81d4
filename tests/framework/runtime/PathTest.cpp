#include "framework/runtime/Path.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Value.h"

#include <gtest/gtest.h>

#include <string>

namespace pathTest {

namespace {
std::string text(const qelValue& value)
{
    return qelCString(value);
}
} // namespace

TEST(Path, Join)
{
    const struct {
        qelValue directory;
        qelValue name;
        const char* joined;
    } cases[] = {
        { "C:\\Velarim", "VL98.ini", "C:\\Velarim\\VL98.ini" },
        { "C:\\Velarim\\", "VL98.ini", "C:\\Velarim\\VL98.ini" }, // never a doubled separator
        { "/opt/velarim/", "VL98.ini", "/opt/velarim/VL98.ini" },
        { "/opt/velarim", "PREFS.DAT", "/opt/velarim\\PREFS.DAT" },
        { "media", "D:\\fotos\\a.jpg", "D:\\fotos\\a.jpg" }, // a drive: the name as it is
        { "media", "\\fotos\\a.jpg", "\\fotos\\a.jpg" }, // absolute: the name as it is
        { "media", "/fotos/a.jpg", "/fotos/a.jpg" },
        { "", "a.jpg", "a.jpg" },
        { qelNil, "a.jpg", "a.jpg" },
        { "media", "", "" },
        { "D:", "x", "D:\\x" },
        { "SourceDisk", "x", "SourceDisk\\x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(qelPathJoin(c.directory, c.name)), c.joined) << c.joined;
}

TEST(Path, Parts)
{
    const struct {
        const char* path;
        const char* fileName;
        const char* directory;
        const char* extension;
    } cases[] = {
        { "C:\\dir\\sub\\file.txt", "file.txt", "C:\\dir\\sub", "txt" },
        { "file.txt", "file.txt", "", "txt" },
        { "\\file.txt", "\\file.txt", "", "txt" }, // the only separator is the first character
        { "dir\\", "", "dir", "" },
        { "archive.tar.gz", "archive.tar.gz", "", "gz" },
        { "README", "README", "", "" },
        { ".profile", ".profile", "", "" }, // a dot that is the first character is no extension
        { "/home/user/Agenda.DTT", "Agenda.DTT", "/home/user", "DTT" },
        { "mixed/dir\\name.x", "name.x", "mixed/dir", "x" },
        { "/tmp/x.y/showcase\\Media\\videos", "videos", "/tmp/x.y/showcase\\Media", "" }, // a dotted folder
        { "velarim-1.0/.profile", ".profile", "velarim-1.0", "" },
        { "", "", "", "" },
    };
    for (const auto& c : cases) {
        qelValue path = c.path;
        EXPECT_EQ(text(qelFileNamePart(path)), c.fileName) << c.path;
        EXPECT_EQ(text(qelDirectoryPart(path)), c.directory) << c.path;
        EXPECT_EQ(text(qelExtension(path)), c.extension) << c.path;
    }
}

// Only the name's own last component decides whether it has an extension: a dot in a folder above
// it is none.
TEST(Path, WithExtension)
{
    const struct {
        const char* path;
        const char* withDat;
    } cases[] = {
        { "videos", "videos.dat" },
        { "videos.lst", "videos.lst" },
        { "/tmp/x.y/showcase\\Media\\videos", "/tmp/x.y/showcase\\Media\\videos.dat" },
        { "/home/u/velarim-1.0/disco/Sounds/clique", "/home/u/velarim-1.0/disco/Sounds/clique.dat" },
        { "Sounds\\clique.wav", "Sounds\\clique.wav" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(qelWithExtension(c.path, ".dat")), c.withDat) << c.path;
}

} // namespace pathTest
