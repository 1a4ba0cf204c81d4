// The atlas's map page over the almanac's disk: the map, the flag and the two locator markers
// where the record puts them, stepping through a category with wrap-around, the regional map of
// the United States, the country-data panel and its history, a name the atlas does not hold, and
// the print job's page; the theme menu's items on the disk.

#include "app/shell/ShellClass.h"
#include "app/atlas/AtlasForm.h"
#include "app/atlas/AtlasHForm.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Font.h"
#include "app/atlas/AtlasThemes.h"
#include "app/shell/CategoryLists.h"
#include "app/shell/DBLists.h"
#include "app/shell/Registrations.h"
#include "app/shell/TextPage.h"
#include "framework/runtime/Builtins.h"
#include "framework/display/Image.h"
#include "framework/display/Geometry.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Navigation.h"
#include "framework/richtext/TextMap.h"
#include "framework/richtext/TextView.h"
#include "framework/runtime/AppEnvironment.h"
#include "platform/text/FreeTypeFontProvider.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// content/almanac/screens/AtlasFrm.frm and the pictures of pictures-atlas.tbl.
constexpr int mapX = 244, mapY = 68, mapW = 384, mapH = 288;
constexpr int xMarkerRow = 426, yMarkerColumn = 218;
// The markers are 9 pixels square (tools/convert-atlas.py).
constexpr int markerSize = 9;
constexpr uint32_t marker = 0xC82020;
// The country's own colour on its map (tools/diskbuild/Atlas.cpp).
constexpr uint32_t highlight = 0xE0A070;

std::string text(const qelValue& value)
{
    return value.isString() ? qelCString(value) : "(not a string)";
}

// The page's record, to give it one the disk does not hold.
struct RecordOf : AtlasForm {
    static AtlasMapRecord& record(AtlasForm& form) { return form.*(&RecordOf::m_map); }
};

} // namespace

class AtlasPage : public testing::Test {
protected:
    void SetUp() override { start(); }
    // A new headless window over the disk, with the script.
    void start(const char* script = "wait 86400000\n")
    {
        if (ui) {
            if (qelFormObject* form = qelFormOf(qelActiveForm()))
                form->close();
            releaseCategoryLists();
            DBLists::instance().release();
            ui.reset();
        }
        ui = std::make_unique<UiFixture>(script);
        ui->environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
        ui->environment->setSetting("MediaPath", "Media");
        velarimRegisterClassPrototypes();
        velarimRegister(0, velarimRegistrations.size());
        ASSERT_EQ(DBLists::instance().open(), 1);
    }
    void TearDown() override
    {
        if (qelFormObject* form = qelFormOf(qelActiveForm()))
            form->close();
        releaseCategoryLists();
        DBLists::instance().release();
        ui.reset();
    }

    AtlasForm* open(const qelValue& data)
    {
        qelOpenTargetForm("AtlasForm", data);
        return dynamic_cast<AtlasForm*>(qelFormOf(qelActiveForm()));
    }

    static void press(AtlasForm* form, const char* name)
    {
        form->handleControl(form->findControl("Name", name));
    }

    static bool disabled(AtlasForm* form, const char* name)
    {
        return qelIsTrue(qelGet(form->findControl("Name", name), "Disabled"));
    }

    bool mapShowsHighlight()
    {
        for (int y = mapY; y < mapY + mapH; y += 2)
            for (int x = mapX; x < mapX + mapW; x += 2)
                if ((ui->pixel(x, y) & 0xFFFFFF) == highlight)
                    return true;
        return false;
    }

    std::unique_ptr<UiFixture> ui;
};

TEST_F(AtlasPage, PortugalShowsItsMapFlagAndMarkersWhereTheRecordSays)
{
    AtlasForm* form = open(qelValue("Portugal"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(text(form->map().name()), "Portugal");
    EXPECT_TRUE(mapShowsHighlight()) << "Portugal in its own colour on the map";
    // The flag where the page put it, fitted to its place.
    qelValue flag = form->findControl("Name", "Bandeira");
    int fx = qelIntValue(qelGet(flag, "X")), fy = qelIntValue(qelGet(flag, "Y"));
    int fw = qelIntValue(qelGet(flag, "W")), fh = qelIntValue(qelGet(flag, "H"));
    EXPECT_EQ(ui->pixel(fx + fw / 10, fy + fh / 2) & 0xFFFFFF, 0x006600u) << "the flag's green band";
    EXPECT_EQ(ui->pixel(fx + fw * 8 / 10, fy + fh / 10) & 0xFFFFFF, 0xFF0000u) << "the flag's red band";
    int32_t x = qelIntValue(form->map().x());
    int32_t y = qelIntValue(form->map().y());
    EXPECT_EQ(ui->pixel(x + 4, xMarkerRow + 6) & 0xFFFFFF, marker) << "the x marker under the locator";
    EXPECT_EQ(ui->pixel(yMarkerColumn + 6, y + 4) & 0xFFFFFF, marker) << "the y marker beside it";

    // Another country clear of Portugal's column (the next ones may lie right above it) moves
    // both markers: their old places show the panel again.
    uint32_t under = ui->pixel(x + 4, xMarkerRow + 6 - 8);
    int32_t nextX = x;
    for (int step = 0; step < 10 && std::abs(nextX - x) < markerSize; ++step) {
        press(form, "NextMapa");
        nextX = qelIntValue(form->map().x());
    }
    ASSERT_GE(std::abs(nextX - x), markerSize);
    EXPECT_NE(ui->pixel(x + 4, xMarkerRow + 6) & 0xFFFFFF, marker) << "the old x marker is gone";
    EXPECT_EQ(ui->pixel(nextX + 4, xMarkerRow + 6) & 0xFFFFFF, marker);
    EXPECT_EQ(ui->pixel(x + 4, xMarkerRow + 6 - 8), under) << "the locator above is untouched";
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(AtlasPage, NextAndPreviousWrapWithinTheCategory)
{
    qelValue europe = loadATCatList(2, 0);
    ASSERT_GT(qelCount(europe), 2);
    qelValue first = DBLists::instance().record(qelIntAt(europe, 0), 4);
    qelValue last = DBLists::instance().record(qelIntAt(europe, qelCount(europe) - 1), 4);

    AtlasForm* form = open(qelGet(first, 1));
    EXPECT_EQ(form->mapIndex(), 0);
    press(form, "PrevMapa");
    EXPECT_EQ(text(form->map().name()), text(qelGet(last, 1))) << "Previous on the first shows the last";
    EXPECT_EQ(form->mapIndex(), qelCount(europe) - 1);
    press(form, "NextMapa");
    EXPECT_EQ(text(form->map().name()), text(qelGet(first, 1))) << "Next on the last shows the first";
    EXPECT_EQ(form->mapIndex(), 0);
}

TEST_F(AtlasPage, TheUnitedStatesOpenTheirEastCoast)
{
    AtlasForm* form = open(qelValue("estados unidos"));
    EXPECT_EQ(text(form->map().name()), "Estados Unidos");
    EXPECT_TRUE(disabled(form, "Estados Unidos")) << "only the exact name enables the pair button";

    form->reenter(qelValue("Estados Unidos"));
    EXPECT_FALSE(disabled(form, "Estados Unidos"));
    EXPECT_TRUE(disabled(form, "Federa\xE7\xE3o Russa"));
    press(form, "Estados Unidos");
    ASSERT_EQ(qelFormOf(qelActiveForm()), form) << "the same page, refilled";
    EXPECT_EQ(text(form->map().name()), "Estados Unidos, costa leste");
    EXPECT_EQ(text(form->countryName()), "Estados Unidos") << "the entry and the copy's title";
    EXPECT_TRUE(disabled(form, "Estados Unidos"));
    EXPECT_TRUE(mapShowsHighlight());
}

TEST_F(AtlasPage, ThePanelTogglesAndTheHistoryKeepsIt)
{
    AtlasForm* form = open(qelValue("Portugal"));
    press(form, "MoreCountryData");
    EXPECT_EQ(form->countryPanelShown(), 1);
    EXPECT_TRUE(qelIsTrue(qelGet(form->findControl("Name", "Mapa"), "Hidden"))) << "the panel covers the map";
    EXPECT_FALSE(qelIsTrue(qelGet(form->findControl("Name", "Texto"), "Hidden")));
    qelValue history = form->historyText();
    EXPECT_EQ(text(qelGet(history, "History Text")), "Atlas: Portugal");
    EXPECT_TRUE(qelIsTrue(qelGet(history, "MCDataShown")));

    press(form, "MoreCountryData");
    EXPECT_EQ(form->countryPanelShown(), 0);
    EXPECT_FALSE(qelIsTrue(qelGet(form->findControl("Name", "Mapa"), "Hidden")));
    EXPECT_TRUE(mapShowsHighlight()) << "the map again";

    // Back to this page through the history: the panel as it was recorded.
    form->reenter(history);
    EXPECT_EQ(form->countryPanelShown(), 1);
}

TEST_F(AtlasPage, TheTitlesBandIsTheShownCategorysAfterAJumpAndThePanel)
{
    // A point of the title's place right of any name, and one left of it on the same band
    // (AtlasFrm.frm: "SCategName" from x 16 to 336, y 16 to 44).
    auto titleMatchesBand = [&] { return ui->pixel(330, 24) == ui->pixel(8, 24); };
    AtlasForm* form = open(qelValue("Estados Unidos"));
    ASSERT_NE(form, nullptr);
    uint32_t northAmerica = ui->pixel(8, 24);
    EXPECT_TRUE(titleMatchesBand());
    // A jump, as the word search makes, to a map of another category and its other band.
    form->reenter(qelValue("Portugal"));
    ASSERT_NE(ui->pixel(8, 24), northAmerica) << "the two categories' bands differ";
    EXPECT_TRUE(titleMatchesBand()) << "no piece of the former category's band under the title";
    // "Mais dados" and "Ver o mapa": the title is written again on the band of the page.
    press(form, "MoreCountryData");
    press(form, "MoreCountryData");
    EXPECT_TRUE(titleMatchesBand()) << "the title on the page's band (AtlasRunTest: the name as first drawn)";
}

TEST_F(AtlasPage, TheAnthemButtonIsOnOnlyWhereTheRecordNamesAnAnthem)
{
    AtlasForm* form = open(qelValue("Portugal"));
    ASSERT_NE(form, nullptr);
    // The disk carries no anthem recording: no record names one.
    EXPECT_TRUE(disabled(form, "HinoButton"));
    press(form, "HinoButton");
    EXPECT_TRUE(recordedErrors().empty()) << "a press on the disabled button plays nothing";

    // A record that names an anthem, as a disk with the recordings would hold it.
    qelValue record = qelCopy(RecordOf::record(*form).value());
    RecordOf::record(*form) = AtlasMapRecord(record);
    qelPut(record, atlasrecord::anthemElement, qelValue("hino_pt"));
    form->draw();
    EXPECT_FALSE(disabled(form, "HinoButton"));
    qelPut(record, atlasrecord::anthemElement, qelValue(""));
    form->draw();
    EXPECT_TRUE(disabled(form, "HinoButton")) << "an empty name is no anthem";
}

TEST_F(AtlasPage, MoreDataIsOnOnlyWhereTheMapHasFurtherData)
{
    struct Case {
        const char* map;
        bool on;
    } cases[] = { { "Portugal", true }, { "Europa", false }, { "Federa\xE7\xE3o Russa, parte ocidental", false },
        { "Brasil", true } };
    AtlasForm* form = nullptr;
    for (const Case& c : cases) {
        form = open(qelValue(c.map));
        ASSERT_NE(form, nullptr) << c.map;
        EXPECT_EQ(disabled(form, "MoreCountryData"), !c.on) << c.map;
    }
    // The panel opened on a map with further data closes again on the next map without any.
    form = open(qelValue("Portugal"));
    press(form, "MoreCountryData");
    EXPECT_TRUE(form->countryPanelShown());
    form = open(qelValue("Europa"));
    EXPECT_TRUE(disabled(form, "MoreCountryData"));
    EXPECT_TRUE(qelIsTrue(qelGet(form->findControl("Name", "Texto"), "Hidden"))) << "no panel without data";
}

TEST_F(AtlasPage, EveryCountrysDataFitTheirPlace)
{
    // The disk's faces at their sizes: the data's last line ("Continente: ...") must not fall
    // below the place, which has no scroll bar.
    qelSetFontProvider(std::make_shared<platform::text::FreeTypeFontProvider>());
    qelInstallTextMapMaker();
    AtlasForm* form = open(qelValue("Mundo"));
    ASSERT_NE(form, nullptr);
    auto* data = dynamic_cast<TextView*>(qelControlOf(form->findControl("Name", "CountryDataText")));
    ASSERT_NE(data, nullptr);
    int checked = 0;
    for (int32_t category = 1; category <= 7; ++category) {
        qelValue maps = loadATCatList(category, 0);
        for (int32_t i = 0; maps.type() == QEL_LIST_TYPE && i < qelCount(maps); ++i) {
            qelValue name = qelGet(DBLists::instance().record(qelIntAt(maps, i), 4), 1);
            form->reenter(name);
            EXPECT_EQ(data->totalPages(), 1) << text(name);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(AtlasPage, AMapWithoutMoreDataKeepsThePanelClosed)
{
    AtlasForm* form = open(qelValue("Mundo"));
    press(form, "MoreCountryData");
    EXPECT_EQ(form->countryPanelShown(), 0);
    EXPECT_FALSE(qelIsTrue(qelGet(form->findControl("Name", "Mapa"), "Hidden")));
}

TEST_F(AtlasPage, ANameTheAtlasDoesNotHoldKeepsThePage)
{
    AtlasForm* form = open(qelValue("Atl\xE2ntida"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(text(form->map().name()), "Mundo") << "a new page falls back to the first map";
    form->reenter(qelValue("Portugal"));
    form->reenter(qelValue("nenhum lugar"));
    EXPECT_EQ(text(form->map().name()), "Portugal") << "an open page keeps its map";
    form->reenter(qelNil);
    EXPECT_EQ(text(form->map().name()), "Mundo");
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(AtlasPage, VerbeteIsOffWhereTheCountryHasNoEntry)
{
    // Maps whose country the entries hold, and maps without one: continents and countries the
    // entries do not cover. The east coast's entry is its country's.
    const std::pair<const char*, bool> maps[] = {
        { "Brasil", true },
        { "Portugal", true },
        { "Estados Unidos, costa leste", true },
        { "Afeganist\xE3o", false },
        { "Federa\xE7\xE3o Russa", false },
        { "Mundo", false },
        { "\xC1" "frica", false },
        { "Am\xE9rica do Sul", false },
    };
    AtlasForm* form = open(qelValue("Mundo"));
    ASSERT_NE(form, nullptr);
    for (auto [name, hasEntry] : maps) {
        form->reenter(qelValue(name));
        ASSERT_EQ(text(form->map().name()), name);
        EXPECT_EQ(disabled(form, "GotoVerbete"), !hasEntry) << name;
    }

    // An enabled button opens the country's entry page.
    form->reenter(qelValue("Estados Unidos, costa leste"));
    press(form, "GotoVerbete");
    qelFormObject* page = qelFormOf(qelActiveForm());
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->className(), "VerbeteForm");
    qelValue history = page->historyText();
    EXPECT_EQ(text(qelGet(history, "History Text")), "Verbete: Estados Unidos");
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(AtlasPage, TheHomeScreensMenusOpenTheirMapsFromLinesOfTheLooksFace)
{
    // The menus' text items are lines of the look's face for small texts (PopUpMnu.frm: Arial
    // 12), drawn by the disk's faces, from 2 pixels down; a click in the middle of a line chooses
    // its item (AtlasHF.frm: "Brasil" at 130, 230, "Mundo" at 350, 300).
    auto realFaces = [] { qelSetFontProvider(std::make_shared<platform::text::FreeTypeFontProvider>()); };
    realFaces();
    int32_t w = 0, h = 0;
    qelMeasureString(qelValue("Brasil"), qelFontValue(qelValue("Arial"), 12, 0), &w, &h);
    ASSERT_GT(h, 12) << "a readable line";
    auto item = [&](int x, int y, int n) {
        return "click " + std::to_string(x + 40) + " " + std::to_string(y + 2 + n * h + h / 2) + "\n";
    };
    struct Case {
        const char* button;
        std::string choice;
        const char* map;
    };
    const Case cases[] = {
        { "Brasil", item(130, 230, 6), "Brasil" },
        { "Mundo", item(350, 300, 3), "Mundo" },
        // A press beside the menu chooses nothing: the home screen stays.
        { "Mundo", "click 10 400\n", nullptr },
    };
    for (const Case& c : cases) {
        start(c.choice.c_str());
        realFaces();
        qelOpenTargetForm("AtlasHForm", qelNil);
        auto* home = dynamic_cast<AtlasHForm*>(qelFormOf(qelActiveForm()));
        ASSERT_NE(home, nullptr);
        EXPECT_STREQ(qelCString(home->historyText()), "Tela inicial do Atlas");
        EXPECT_EQ(home->sectionNamePending(), 1);
        home->handleControl(home->findControl("Name", c.button));
        qelFormObject* shown = qelFormOf(qelActiveForm());
        if (!c.map) {
            EXPECT_EQ(shown, home) << c.button;
            EXPECT_EQ(home->sectionNamePending(), 0) << "the section's name drawn at the first menu";
            continue;
        }
        auto* page = dynamic_cast<AtlasForm*>(shown);
        ASSERT_NE(page, nullptr) << c.button;
        EXPECT_EQ(text(page->map().name()), c.map);
    }
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(AtlasPage, TheFlagAndTheMapKeepToTheirPlaces)
{
    // Flags and maps of every shape shrink into their places (the flag's above the country's
    // data, the map's inside its frame) and keep their proportions.
    auto rect = [](const qelValue& control, const char* key) {
        qelValue r = qelGet(control, key);
        return std::array<int, 4> { qelLeft(r), qelTop(r), qelWidth(r), qelHeight(r) };
    };
    AtlasForm* form = open(qelValue("Mundo"));
    ASSERT_NE(form, nullptr);
    qelValue flag = form->findControl("Name", "Bandeira");
    qelValue map = form->findControl("Name", "Mapa");
    auto flagBox = rect(flag, "Hot Spot");
    auto mapBox = rect(form->findControl("Name", "MapaAdjust"), "Hot Spot");
    auto text = rect(form->findControl("Name", "CountryDataText"), "Hot Spot");
    EXPECT_LE(flagBox[1] + flagBox[3], text[1]) << "the flag's place ends above the country's data";
    for (const char* name : { "Mundo", "Brasil", "Portugal", "Estados Unidos", "Federa\xE7\xE3o Russa", "Chile" }) {
        form->reenter(qelValue(name));
        auto inside = [&](const qelValue& control, const std::array<int, 4>& box) {
            // A picture the page could not find is not drawn.
            if (qelGet(control, "Image").type() != QEL_IMAGE_TYPE)
                return;
            int x = qelIntValue(qelGet(control, "X")), y = qelIntValue(qelGet(control, "Y"));
            int w = qelIntValue(qelGet(control, "W")), h = qelIntValue(qelGet(control, "H"));
            EXPECT_GT(w, 0) << name;
            EXPECT_GT(h, 0) << name;
            EXPECT_GE(x, box[0]) << name;
            EXPECT_GE(y, box[1]) << name;
            EXPECT_LE(x + w, box[0] + box[2]) << name;
            EXPECT_LE(y + h, box[1] + box[3]) << name;
            // The proportions kept, within a pixel.
            qelValue picture = qelGet(control, "Image");
            int pw = qelWidth(picture), ph = qelHeight(picture);
            EXPECT_LE(std::abs(int64_t(w) * ph - int64_t(h) * pw), int64_t(std::max(pw, ph))) << name;
        };
        inside(flag, flagBox);
        if (!qelIsTrue(qelGet(map, "Hidden")))
            inside(map, mapBox);
    }
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}

TEST_F(AtlasPage, TheMapListShowsEveryMapsNameWhole)
{
    // The disk's faces; the chooser's list as its screen has it (screens/AtlasLst.frm): a row
    // runs from 2 pixels inside the list to its scroll bar, as wide as the bar's thumb.
    qelSetFontProvider(std::make_shared<platform::text::FreeTypeFontProvider>());
    std::string screen = std::string(QEL_DISK_ROOT) + "/disk/Media/AtlasLst.etn";
    qelValue dialog = qelDecode(qelOpenFileStream(qelValue(screen.c_str()), 1, 1));
    ASSERT_EQ(dialog.type(), QEL_TABLE_TYPE);
    qelValue list = qelGet(dialog, "Lista");
    qelValue thumb = qelLoadImageResource(qelGet(list, "ThumbImage"));
    ASSERT_EQ(thumb.type(), QEL_IMAGE_TYPE);
    int32_t row = qelWidth(qelGet(list, "Hot Spot")) - qelWidth(thumb) - 2;
    qelValue font = qelGet(list, "Font");
    std::string archive = std::string(QEL_DISK_ROOT) + "/disk/Media/Atlas.DAT";
    qelValue maps = qelOpenArchive(qelValue(archive.c_str()), 0);
    ASSERT_GT(qelCount(maps), 190);
    for (int32_t id = 0; id < qelCount(maps); ++id) {
        qelValue name = qelGet(qelGet(maps, id), atlasrecord::nameElement);
        EXPECT_EQ(text(qelFitTextToWidth(name, font, row)), text(name));
    }
}

TEST_F(AtlasPage, TheBottomBarsButtonsAreEvenlySpaced)
{
    AtlasForm* form = open(qelValue("Portugal"));
    ASSERT_NE(form, nullptr);
    std::vector<std::pair<int, int>> spans;
    for (const char* name : { "Copiar", "Imprimir", "PrevMapa", "NextMapa", "MoreCountryData", "MCategName" }) {
        qelValue spot = qelGet(form->findControl("Name", name), "Hot Spot");
        ASSERT_EQ(spot.type(), QEL_REGION_TYPE) << name;
        spans.push_back({ qelLeft(spot), qelLeft(spot) + qelWidth(spot) });
    }
    int gap = spans[1].first - spans[0].second;
    EXPECT_GT(gap, 0);
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_EQ(spans[i].first - spans[i - 1].second, gap) << i;
    EXPECT_EQ(spans.front().first, 640 - spans.back().second) << "the same margin at both ends";
}

TEST_F(AtlasPage, EveryThemeOfTheMenuLeadsToAPageOrAMovieOnTheDisk)
{
    AtlasForm* form = open(qelValue("Portugal"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(qelControlOf(form->findControl("Name", "MCategName"))) << "the button that opens the menu";
    EXPECT_TRUE(qelControlOf(form->findControl("Name", "VideoControl"))) << "where the movies play";
    qelValue items = qelGet(form->m_categoryMenus, "Items");
    ASSERT_EQ(items.type(), QEL_LIST_TYPE) << "the theme menu's items";
    qelValue looping = qelLoadResource("LoopingVideos");
    std::vector<std::string> shown;
    for (int32_t i = 0; i < qelCount(items); ++i) {
        // The menu's answer for the item, and the theme it stands for.
        qelValue item = qelGet(items, i);
        qelValue choice = qelTable(4, 100, 75);
        qelPut(choice, "Text", qelGet(item, 0));
        qelPut(choice, "Index", qelGet(item, 1));
        qelValue name = atlasMenuChoiceName(form->m_categoryMenus, choice);
        shown.push_back(text(qelGet(item, 0)));
        EXPECT_NE(shown.back(), "MPol\xEDtico") << "the menu shows texts, not the themes' internal names";
        AtlasTheme theme = atlasTheme(name);
        // A page of Brazil's or of the world's says whose it is: on another country's map a
        // plain "Político" reads as that country's.
        if (theme.infoPage) {
            std::string whose = theme.infoPage[1] == 'b' ? "Brasil: " : "Mundo: ";
            EXPECT_EQ(shown.back().rfind(whose, 0), 0u) << shown.back() << " opens " << theme.infoPage;
        }
        if (theme.infoPage) {
            EXPECT_GE(qelIndexOf(qelLoadResource("ValidInfos"), qelValue(theme.infoPage)), 0) << theme.infoPage;
            EXPECT_TRUE(textpage::isKnownForm(qelValue(theme.infoPage))) << theme.infoPage;
        } else if (theme.video) {
            EXPECT_TRUE(std::filesystem::exists(std::string(QEL_DISK_ROOT) + "/disk/Media/Movies/" + theme.video))
                << theme.video;
            if (theme.untilStopped) {
                EXPECT_GE(qelIndexOf(looping, qelValue(theme.video)), 0) << theme.video << " loops until stopped";
            }
        } else {
            ADD_FAILURE() << text(name) << " is no theme";
        }
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << "two items show the same text";
}

TEST(AtlasPrint, TheMapsPageNamesTheProductAndTheMap)
{
    PicturePage page = atlasMapPage(qelValue("imagem"), qelValue("Portugal"));
    EXPECT_STREQ(page.documentName, "VL98 - Mapa");
    EXPECT_EQ(text(page.headerText), "Velarim 98 - Portugal");
    std::string footer = text(page.footerPrefix);
    ASSERT_GE(footer.size(), 7u);
    EXPECT_EQ(footer.substr(footer.size() - 6), "      ") << "six blanks before \"P\xE1gina 1\"";
    EXPECT_NE(footer[footer.size() - 7], ' ') << "after the notice";
}

TEST(AtlasThemes, TheThemeNamesAreExact)
{
    struct Case {
        const char* text;
        const char* infoPage;
        const char* video;
    } cases[] = {
        { "Regi\xF5" "es", "mbregio", nullptr },
        { "regi\xF5" "es", nullptr, nullptr },
        { "Vegeta\xE7\xE3o", "mbveget2", nullptr },
        { "MPol\xEDtico", "mdmundi", nullptr },
        { "Sistema", nullptr, "an0055.avi" },
        { "Climas e Correntes", nullptr, "an0058.avi" },
        { "Portugal", nullptr, nullptr },
    };
    for (const Case& c : cases) {
        AtlasTheme theme = atlasTheme(qelValue(c.text));
        EXPECT_STREQ(theme.infoPage ? theme.infoPage : "", c.infoPage ? c.infoPage : "") << c.text;
        EXPECT_STREQ(theme.video ? theme.video : "", c.video ? c.video : "") << c.text;
    }
    EXPECT_TRUE(atlasTheme(qelValue("Climas e Correntes")).untilStopped);
    EXPECT_FALSE(atlasTheme(qelValue("Sistema")).untilStopped);
}

TEST(AtlasThemes, AChoiceStandsForItsItemsThemeOnlyWhenItIsThatItem)
{
    // The home's "Mundo" menu in small: an item that stands for a theme and one that opens the
    // continent chooser, whose answer carries the row of its own list.
    qelValue items = qelMakeList(2, 100, QEL_GENERAL_LIST);
    qelValue politico = qelMakeList(4, 100, QEL_GENERAL_LIST);
    for (qelValue v : { qelValue("Pol\xEDtico"), qelMakeInt(0), qelMakeInt(0), qelValue("MPol\xEDtico") })
        qelListObjectOf(politico)->append(v);
    qelValue continentes = qelMakeList(3, 100, QEL_GENERAL_LIST);
    for (qelValue v : { qelValue("Continentes"), qelMakeInt(2), qelMakeInt(0) })
        qelListObjectOf(continentes)->append(v);
    qelListObjectOf(items)->append(politico);
    qelListObjectOf(items)->append(continentes);
    qelValue menu = qelTable(4, 100, 75);
    qelPut(menu, "Items", items);
    struct Case {
        const char* text;
        int index;
        const char* name;
    } cases[] = {
        { "Pol\xEDtico", 0, "MPol\xEDtico" },
        { "Europa", 0, "Europa" }, // the chooser's first row
        { "Oceania", 5, "Oceania" },
        { "Continentes", 2, "Continentes" },
    };
    for (const Case& c : cases) {
        qelValue choice = qelTable(4, 100, 75);
        qelPut(choice, "Text", qelValue(c.text));
        qelPut(choice, "Index", qelMakeInt(c.index));
        EXPECT_EQ(text(atlasMenuChoiceName(menu, choice)), c.name) << c.text;
    }
}
