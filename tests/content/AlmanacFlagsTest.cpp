// The countries' flags on the disk are the pictures content/almanac/bandeiras holds, pixel for
// pixel and with 8 bits, and those pictures keep the colours of the drawings they were made from.

#include "platform/gfx/Dib.h"
#include "platform/gfx/Png.h"
#include "tests/support/DiskPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A point of a flag picture, the colour expected there, and what it shows, printed when the colour
// differs.
struct Probe {
    int x, y;
    uint32_t color; // 0xRRGGBB, as the drawing gives it
    const char* what;
};

struct FlagCase {
    // The file name without extension: ".png" is added for the picture in bandeiras, ".bmp" for
    // the disk's picture.
    const char* stem;
    std::vector<Probe> probes;
};

TEST(AlmanacFlags, TheDisksFlagsAreTheirPicturesWithTheColoursOfTheirDrawings)
{
    const FlagCase cases[] = {
        { "bandbras",
            { { 3, 3, 0x229E45, "Brazil's green" }, { 10, 40, 0xF8E509, "the yellow rhombus" },
                { 40, 28, 0x2B49A3, "the blue globe" } } },
        { "bandjap", { { 3, 3, 0xFFFFFF, "Japan's white" }, { 53, 40, 0xBC002D, "the red disc" } } },
        { "b_gb", { { 12, 22, 0x012169, "the United Kingdom's blue" }, { 53, 40, 0xC8102E, "the red cross" } } },
        { "b_ly", { { 53, 40, 0x009A3A, "Libya's plain green of 1998" } } },
    };
    const fs::path pictures = fs::path(QEL_TEST_DATA) / ".." / ".." / "content" / "almanac" / "bandeiras";
    for (const FlagCase& flag : cases) {
        SCOPED_TRACE(flag.stem);
        std::optional<platform::gfx::Surface> source = platform::gfx::readPng((pictures / (std::string(flag.stem) + ".png")).string());
        std::optional<platform::gfx::Dib> disk = qel::test::diskPicture(std::string(flag.stem) + ".bmp");
        // ASSERT returns from the whole test, so a missing picture stops the checks of the flags
        // after it too.
        ASSERT_TRUE(source && disk);
        EXPECT_EQ(disk->header.bitCount, 8);
        // The pixel loop walks the source's size and reads the disk picture at the same points, so
        // the sizes must agree first.
        ASSERT_EQ(disk->width(), source->width());
        ASSERT_EQ(disk->height(), source->height());
        EXPECT_EQ(disk->height(), 80) << "the height of the atlas's flag place";
        int differing = 0;
        for (int y = 0; y < source->height(); ++y)
            for (int x = 0; x < source->width(); ++x)
                differing += (disk->pixel(x, y) & 0xFFFFFF) != (source->pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(differing, 0);
        // With the pictures equal, each probe checks the shared colour against the drawing.
        for (const Probe& probe : flag.probes)
            EXPECT_EQ(disk->pixel(probe.x, probe.y) & 0xFFFFFF, probe.color) << probe.what;
    }
}

} // namespace
