// Whole inputs read within a bound: what is refused, and that the bound is kept before the
// memory is spent (a huge sparse file and an endless device answer at once).

#include "platform/sys/InputFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::InputError;

TEST(InputFile, ReadsWholeFilesAndRefusesWhatIsNoFileOrTooLarge)
{
    TempFolder folder("qel_input");
    std::ofstream(folder / "text.rtf", std::ios::binary) << "{\\rtf1 abc}";
    std::ofstream(folder / "limit.bin", std::ios::binary) << std::string(1000, 'x');
    std::filesystem::create_directory(folder / "pictures.bmp");
    // A 4 GiB file that takes no room: reading it would take seconds and gigabytes.
    { std::ofstream(folder / "huge.bin"); }
    std::filesystem::resize_file(folder / "huge.bin", uint64_t(4) << 30);

    struct Case {
        std::string path;
        size_t limit;
        InputError error;
        std::string bytes;
    };
    const Case cases[] = {
        { (folder / "text.rtf").string(), 1000, InputError::None, "{\\rtf1 abc}" },
        { (folder / "limit.bin").string(), 1000, InputError::None, std::string(1000, 'x') },
        { (folder / "limit.bin").string(), 999, InputError::TooLarge, "" },
        // No bound at all: the largest size is one.
        { (folder / "text.rtf").string(), SIZE_MAX, InputError::None, "{\\rtf1 abc}" },
        { (folder / "pictures.bmp").string(), 1000, InputError::IsDirectory, "" },
        { (folder / "missing.rtf").string(), 1000, InputError::NotFound, "" },
        { (folder / "huge.bin").string(), 1 << 20, InputError::TooLarge, "" },
        // A device without an end is read up to the bound, then refused.
        { "/dev/zero", 1 << 20, InputError::TooLarge, "" },
        { "", 1000, InputError::NotFound, "" },
    };
    for (const Case& c : cases) {
        std::string bytes = "left over";
        EXPECT_EQ(platform::readInputFile(c.path, c.limit, bytes), c.error) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
    }
    EXPECT_STREQ(platform::inputErrorText(InputError::IsDirectory), "is a directory");
    EXPECT_STREQ(platform::inputErrorText(InputError::TooLarge), "file too large");
}

} // namespace
