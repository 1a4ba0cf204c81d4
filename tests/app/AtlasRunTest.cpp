// The atlas's map page as a reader uses it, in the program on the almanac's disk: "Mais dados"
// opens the country's further data and "Ver o mapa" brings the map back, the theme menu opened
// and closed between them. The title band keeps the country's name throughout, and the button
// always shows the picture of what its next press does, as the disk draws those pictures.

#include "platform/gfx/Png.h"
#include "tests/support/DiskPicture.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace atlasRunTest {

namespace {

    using qel::test::diskPicture;

    // content/almanac/screens/AtlasFrm.frm: the title band above y 56 (the name from x 16 to 336),
    // "MoreCountryData" at (431, 446), the map's framed area at (240, 64, 392, 296).
    constexpr int bandRight = 336, bandBottom = 56;
    constexpr int panelButtonX = 431, panelButtonY = 446;
    constexpr int mapX = 240, mapY = 64, mapW = 392, mapH = 296;

    // The pixels of the box that differ between two screenshots.
    int differingPixels(const platform::gfx::Surface& a, const platform::gfx::Surface& b, int x, int y, int w, int h)
    {
        int differ = 0;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                differ += (a.pixel(column, row) & 0xFFFFFF) != (b.pixel(column, row) & 0xFFFFFF);
        return differ;
    }

    // The pixels of the disk's picture that differ from the screenshot where the picture is drawn at
    // (x, y); the whole picture when the disk lacks it.
    int differingFromPicture(const platform::gfx::Surface& shot, const std::string& file, int x, int y)
    {
        std::optional<platform::gfx::Dib> picture = diskPicture(file);
        EXPECT_TRUE(picture) << file;
        if (!picture)
            return 1;
        int differ = 0;
        for (int row = 0; row < picture->height(); ++row)
            for (int column = 0; column < picture->width(); ++column)
                differ += (shot.pixel(x + column, y + row) & 0xFFFFFF) != (picture->pixel(column, row) & 0xFFFFFF);
        return differ;
    }

} // namespace

TEST(AtlasRun, TheMapPageKeepsItsTitleAndItsButtonNamesWhatItsPressDoes)
{
    HeadlessRun run;
    // The atlas from the first screen, "Europa", Austria from its list; each shot with the pointer
    // away from the buttons (on the locator), where no rollover picture shows.
    const std::string away = "move 120 380\nwait 300\n";
    const std::string panelButton = "click 483 460\nwait 500\n" + away;
    const std::string script = "wait 1500\nclick 524 118\nwait 1500\nclick 340 134\nwait 800\ndblclick 175 233\n"
                               "wait 1500\n"
        + away + "shot mapa\n" + panelButton
        + "shot dados\n"
        // "Temas" opened over the data and closed without a choice.
        + "click 583 460\nwait 800\nkey Escape\nwait 800\n" + away + "shot temas\n" + panelButton + "shot volta\n"
        + panelButton + "shot dados2\n" + panelButton + "shot volta2\nclose\nwait 100\nkey Enter\n";
    ASSERT_EQ(run.play(script), 0);

    auto shot = [&](const char* name) {
        return platform::gfx::readPng((run.root / "shots" / (std::string(name) + ".png")).string());
    };
    std::optional<platform::gfx::Surface> first = shot("mapa");
    ASSERT_TRUE(first);
    ASSERT_EQ(differingFromPicture(*first, "at_maisdados_up.bmp", panelButtonX, panelButtonY), 0)
        << "the page opens on the map, its button offering the data";

    struct Step {
        const char* shot;
        bool dataShown;
    } steps[] = { { "dados", true }, { "temas", true }, { "volta", false }, { "dados2", true }, { "volta2", false } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shot);
        std::optional<platform::gfx::Surface> picture = shot(step.shot);
        ASSERT_TRUE(picture);
        EXPECT_EQ(differingPixels(*first, *picture, 0, 0, bandRight, bandBottom), 0)
            << "the title band as the page first drew it, the country's name on it";
        EXPECT_EQ(differingFromPicture(*picture, step.dataShown ? "at_vermapa_up.bmp" : "at_maisdados_up.bmp",
                      panelButtonX, panelButtonY),
            0)
            << (step.dataShown ? "the button offers the map back" : "the button offers the data");
        int mapChanged = differingPixels(*first, *picture, mapX, mapY, mapW, mapH);
        if (step.dataShown)
            EXPECT_GT(mapChanged, mapW * mapH / 2) << "the data cover the map";
        else
            EXPECT_EQ(mapChanged, 0) << "the map as first drawn";
    }
}

} // namespace atlasRunTest
