#include "platform/gfx/Png.h"

#include <gtest/gtest.h>

using namespace platform::gfx;

TEST(Png, RoundTripKeepsEveryPixel)
{
    Surface surface(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            surface.setPixel(x, y, xrgb(uint8_t(x * 37), uint8_t(y * 51), uint8_t(x * y * 9 + 1)));
    std::string path = std::string(QEL_BUILD_DIR) + "/png-roundtrip.png";
    ASSERT_TRUE(writePng(surface, path));
    auto back = readPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, surface);
}

TEST(Png, DamagedInputIsRefused)
{
    Surface surface(4, 4, xrgb(10, 20, 30));
    std::vector<uint8_t> bytes = encodePng(surface);
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_TRUE(decodePng(bytes));
    // Truncated in the image data, truncated in the header, and a corrupted header CRC.
    EXPECT_FALSE(decodePng(std::span(bytes).first(bytes.size() - 20)));
    EXPECT_FALSE(decodePng(std::span(bytes).first(20)));
    std::vector<uint8_t> bad = bytes;
    bad[29] ^= 0xFF;
    EXPECT_FALSE(decodePng(bad));
    EXPECT_FALSE(readPng(std::string(QEL_BUILD_DIR) + "/no-such-file.png"));
    EXPECT_TRUE(encodePng(Surface()).empty());
}

TEST(Png, AnAlphaPlaneIsWrittenAsRgbaBesideTheColours)
{
    Surface surface(3, 2);
    std::vector<uint8_t> alpha { 0, 64, 255, 255, 128, 0 };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            surface.setPixel(x, y, xrgb(uint8_t(x * 80), uint8_t(y * 90), 200));
    std::vector<uint8_t> bytes = encodePngWithAlpha(surface, alpha);
    // The header's colour type (byte 25) is 6, RGB with alpha, at 8 bits (byte 24).
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 6);
    // The colours read back as written, whatever the opacity.
    auto back = decodePng(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, surface);
    // An alpha plane of the wrong size writes nothing.
    EXPECT_TRUE(encodePngWithAlpha(surface, std::span(alpha).first(5)).empty());
}
