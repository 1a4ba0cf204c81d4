// Pictures on the X11 clipboard, read back by another client (xclip) from a display server the
// test starts itself: a flag copied as a 24-bit bitmap of odd width (rows padded) and as an
// 8-bit bitmap with a colour table comes back as a PNG and a BMP with the same pixels; the
// targets are listed; and when another client takes the clipboard the picture lets it go.

#include "platform/gfx/Bmp.h"
#include "platform/gfx/Png.h"
#include "platform/sys/ProcessId.h"
#include "platform/window/X11Clipboard.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using platform::gfx::Dib;

namespace {

// A flag of the given depth: a green field, a yellow lozenge and a blue disc.
Dib flag(int bitCount)
{
    const int width = 31;
    const int height = 20;
    Dib dib = Dib::create(width, height, bitCount, bitCount == 8 ? 3 : 0);
    const uint32_t colours[] = { 0x009C3B, 0xFFDF00, 0x002776 };
    if (bitCount == 8)
        for (int i = 0; i < 3; ++i)
            dib.colors[i] = { uint8_t(colours[i]), uint8_t(colours[i] >> 8), uint8_t(colours[i] >> 16), 0 };
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dib.row(y);
        for (int x = 0; x < width; ++x) {
            int dx = std::abs(2 * x - width + 1);
            int dy = std::abs(2 * y - height + 1);
            int which = dx * dx + dy * dy < 64 ? 2 : dx * height + dy * width < width * height - 40 ? 1 : 0;
            if (bitCount == 8)
                row[x] = uint8_t(which);
            else {
                row[3 * x] = uint8_t(colours[which]);
                row[3 * x + 1] = uint8_t(colours[which] >> 8);
                row[3 * x + 2] = uint8_t(colours[which] >> 16);
            }
        }
    }
    return dib;
}

std::vector<uint8_t> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

TEST(X11Clipboard, APictureReadsBackAsPngAndBmpWithItsPixels)
{
    qel::test::PrivateDisplay display("320x240x24", { "xclip" });
    ASSERT_TRUE(display.ready());
    auto clipboard = platform::X11Clipboard::open();
    ASSERT_TRUE(clipboard);
    const fs::path read = fs::temp_directory_path() / ("velarim-xclip-" + std::to_string(platform::processId()));

    for (int depth : { 24, 8 }) {
        Dib copied = flag(depth);
        ASSERT_TRUE(copied.isValid());
        platform::ClipboardPicture picture = platform::clipboardPictureOf(platform::gfx::encodeBmp(copied, false));
        ASSERT_FALSE(picture.png.empty());
        ASSERT_TRUE(clipboard->offer(picture.png, picture.bmp));
        EXPECT_TRUE(clipboard->owns());

        std::string targets = qel::test::commandOutput("timeout 10 xclip -selection clipboard -t TARGETS -o");
        for (const char* target : { "TARGETS", "image/png", "image/bmp" })
            EXPECT_NE(targets.find(target), std::string::npos) << target << " in " << targets;

        ASSERT_EQ(std::system(("timeout 10 xclip -selection clipboard -t image/png -o > '" + read.string() + "'").c_str()), 0);
        std::optional<platform::gfx::Surface> png = platform::gfx::decodePng(fileBytes(read));
        ASSERT_TRUE(png) << depth;
        ASSERT_EQ(png->width(), copied.width());
        ASSERT_EQ(png->height(), copied.height());
        ASSERT_EQ(std::system(("timeout 10 xclip -selection clipboard -t image/bmp -o > '" + read.string() + "'").c_str()), 0);
        Dib bmp;
        ASSERT_EQ(platform::gfx::decodeBmp(fileBytes(read), bmp), platform::gfx::BmpError::None) << depth;
        ASSERT_EQ(bmp.width(), copied.width());
        ASSERT_EQ(bmp.height(), copied.height());
        int differing = 0;
        for (int y = 0; y < copied.height(); ++y)
            for (int x = 0; x < copied.width(); ++x)
                differing += (png->pixel(x, y) & 0xFFFFFF) != copied.pixel(x, y) || bmp.pixel(x, y) != copied.pixel(x, y);
        EXPECT_EQ(differing, 0) << depth;
    }

    // Another client copies text: the picture is let go, and the text is what a paste gets.
    ASSERT_EQ(std::system("printf 'Bras\\303\\255lia' | timeout 10 xclip -selection clipboard -i -loops 1 &"), 0);
    EXPECT_TRUE(qel::test::pollUntil([&] { return !clipboard->owns(); }, 10000));
    EXPECT_EQ(qel::test::commandOutput("timeout 10 xclip -selection clipboard -o"), "Bras\xC3\xADlia");
    std::error_code ignored;
    fs::remove(read, ignored);
}
