// The disk builder's drawn labels: a figure keeps a blank column between its ink and its
// neighbours', in the face and sizes the infographics use; letters keep the face's own fit.

#include "app/HookTable.h"
#include "framework/display/Font.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextNotation.h"
#include "platform/gfx/MemoryDc.h"
#include "platform/text/TextDraw.h"
#include "tools/diskbuild/Pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t ink = 0x000000;

// One line of text in cp1252 at (2, 2) of a white 160 x 24 picture; x -1 centres it.
platform::gfx::Surface drawnLine(const std::string& text, int points, bool bold, int x = 2)
{
    velarimInstallDisplayValues();
    std::string description = "(table (\"Width\" 160) (\"Height\" 24) (\"Color\" (rgb 255 255 255)) (\"Texts\" (list (list \""
        + text + "\" " + std::to_string(x) + " 2 (font \"Arial\" " + std::to_string(points) + (bold ? " 2" : " 0")
        + ") (rgb 0 0 0)))))";
    platform::gfx::Surface surface;
    std::string error;
    EXPECT_TRUE(drawPicture(qelDecodeText(qelStringValueN(description.data(), int32_t(description.size()))), surface, error))
        << error;
    return surface;
}

// The columns holding ink, as runs [first, last] separated by blank columns.
std::vector<std::pair<int, int>> inkRuns(const platform::gfx::Surface& surface)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < surface.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < surface.height() && !inked; ++y)
            inked = (surface.pixel(x, y) & 0xFFFFFF) == ink;
        if (!inked)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({ x, x });
    }
    return runs;
}

TEST(DiskbuildPictures, EachFigureOfANumberStandsApartFromTheGlyphsBesideIt)
{
    struct Case {
        const char* text;
        int points;
        bool bold;
    };
    // At 9 and 10 points the face's hinted "0" reaches both edges of its advance: the zeros of
    // "200" met, the "0" of "10" met the foot of the "1", the minus met the "3".
    const Case cases[] = {
        { "200", 10, false }, { "10", 10, false }, { "12.600", 10, false }, { "400", 9, false },
        { "44", 9, false }, { "2.900", 9, true }, { "157", 11, true }, { "-3", 10, true },
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> runs = inkRuns(drawnLine(c.text, c.points, c.bold));
        EXPECT_EQ(runs.size(), std::string(c.text).size()) << c.text << " at " << c.points << (c.bold ? " bold" : "");
    }
}

TEST(DiskbuildPictures, WordsAreDrawnAsTheFaceFitsThemAndNumbersCentreOnTheirSpacedWidth)
{
    // Letters are drawn where the program's own text drawing puts them, touching or not ("rt").
    velarimInstallDisplayValues();
    platform::gfx::Surface plain(160, 24);
    platform::gfx::MemoryDc dc(plain);
    dc.fillRect(platform::gfx::Rect::fromSize(0, 0, 160, 24), platform::gfx::Brush { platform::gfx::ColorRef(0xFFFFFF) });
    qelFontOf(qelDecodeText(qelStringValue("(font \"Arial\" 10 0)")))->select(dc);
    dc.setBkMode(platform::gfx::BkMode::Transparent);
    platform::text::textOut(dc, 2, 2, "perto de Manaus");
    platform::gfx::Surface drawn = drawnLine("perto de Manaus", 10, false);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(drawn.pixel(x, y) & 0xFFFFFF, plain.pixel(x, y) & 0xFFFFFF) << x << ", " << y;

    // A centred number has as much blank on its left as on its right, its figures apart.
    std::vector<std::pair<int, int>> runs = inkRuns(drawnLine("2000", 10, false, -1));
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_LE(std::abs(runs.front().first - (159 - runs.back().second)), 2);
}

} // namespace
