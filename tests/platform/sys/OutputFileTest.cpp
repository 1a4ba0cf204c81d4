// Whole outputs written through one writer: a file is replaced only once it is written whole, a
// device or a pipe is written into and never replaced, and a failure says why.

#include "platform/sys/OutputFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::OutputError;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OutputFile, ReplacesFilesWholeAndWritesIntoDevices)
{
    TempFolder folder("qel_output");
    std::ofstream(folder / "old.txt", std::ios::binary) << "old";
    fs::permissions(folder / "old.txt", fs::perms::owner_all | fs::perms::group_read);
    std::ofstream(folder / "target.txt", std::ios::binary) << "before";
    fs::create_symlink(folder / "target.txt", folder / "link.txt");
    fs::create_directory(folder / "folder.txt");
    ASSERT_EQ(std::system(("mkfifo '" + (folder / "pipe").string() + "'").c_str()), 0);

    struct Case {
        std::string path;
        OutputError error;
    };
    const Case cases[] = {
        { (folder / "new.txt").string(), OutputError::None },
        { (folder / "old.txt").string(), OutputError::None },
        { (folder / "link.txt").string(), OutputError::None },
        { (folder / "folder.txt").string(), OutputError::IsDirectory },
        { (folder / "missing" / "new.txt").string(), OutputError::NoFolder },
        { "/dev/null", OutputError::None },
        { "/dev/full", OutputError::NoSpace },
        // A pipe nobody reads is refused at once, not waited on.
        { (folder / "pipe").string(), OutputError::NoReader },
        { "", OutputError::NoFolder },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::writeOutputFile(c.path, "bytes"), c.error) << c.path;

    EXPECT_EQ(fileText(folder / "new.txt"), "bytes");
    EXPECT_EQ(fileText(folder / "old.txt"), "bytes");
    EXPECT_EQ(fs::status(folder / "old.txt").permissions(), fs::perms::owner_all | fs::perms::group_read);
    // The link stays a link; the file it names has the bytes.
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(fileText(folder / "target.txt"), "bytes");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
    // No temporary is left beside the outputs.
    size_t names = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        (void)entry;
        ++names;
    }
    EXPECT_EQ(names, 6u) << "new, old, target, link, folder, pipe";
    EXPECT_STREQ(platform::outputErrorText(OutputError::NoSpace), "no space left on device");
}

} // namespace
