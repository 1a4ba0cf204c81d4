// The almanac's sample disk as the build wrote it: every name the program registers has its
// screen resource, which decodes and names the class of its registration; the globals the shell
// reads; the settings file; the start picture; the scroll bar of every list and of every text
// that scrolls; the first line of every text box; the media items' related entries, one a row;
// the maps of Brazil and the states' outlines they are drawn from; the spoken help of the
// screens a first-time reader meets.
//
// The registrations are the program's own table (app/shell/Registrations.h), which its test
// checks against the rules by which the names are made, so a slip in content/almanac/screens.txt
// shows here.

#include "ErrorRecorder.h"

#include "app/atlas/records/AtlasRecords.h"
#include "app/shell/records/MediaRecords.h"
#include "app/shell/Registrations.h"

#include "framework/display/DisplayMakers.h"
#include "framework/display/Font.h"
#include "framework/display/Geometry.h"
#include "framework/display/SoundHeader.h"
#include "framework/richtext/RtfParser.h"
#include "framework/richtext/TextLayout.h"
#include "framework/richtext/TextView.h"
#include "framework/ui/HelpLaunch.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/Holder.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextNotation.h"
#include "platform/gfx/Dib.h"
#include "tests/support/DiskPicture.h"
#include "tests/support/InkBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path diskFolder()
{
    return fs::path(QEL_DISK_ROOT) / "disk";
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The media folder's files by lower-cased name, as the program finds content without regard
// to case.
std::map<std::string, fs::path> mediaFiles()
{
    std::map<std::string, fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(diskFolder() / "Media"))
        files[lower(entry.path().filename().string())] = entry.path();
    return files;
}

qelValue decodeFile(const fs::path& path)
{
    qelValue stream = qelOpenFileStream(qelStringValue(path.string().c_str()), 1, 1);
    if (stream.isNil())
        return qelNil;
    return qelDecode(stream);
}

std::string stringEntry(const qelValue& table, const char* key)
{
    qelValue value = qelTableOf(table) ? qelTableOf(table)->get(key) : qelNil;
    return value.isString() ? qelCString(value) : std::string();
}

// The file's picture; a failure, and an empty picture, when it cannot be read.
platform::gfx::Dib decodePicture(const fs::path& path)
{
    std::optional<platform::gfx::Dib> picture = qel::test::readBmpFile(path);
    EXPECT_TRUE(picture) << path;
    return picture.value_or(platform::gfx::Dib {});
}

using qel::test::colourCount;

class AlmanacDisk : public ::testing::Test {
protected:
    void SetUp() override { qelInstallDisplayMakers(); }
    ErrorRecorder errors;
};

TEST_F(AlmanacDisk, EveryRegisteredScreenDecodesAndNamesItsClass)
{
    std::map<std::string, fs::path> files = mediaFiles();
    for (const VelarimRegistration& row : velarimRegistrations) {
        auto found = files.find(lower(row.file) + ".etn");
        ASSERT_NE(found, files.end()) << row.name << ": no " << row.file << ".etn";
        qelValue table = decodeFile(found->second);
        ASSERT_TRUE(qelTableOf(table)) << row.file << ".etn does not decode to a table";
        EXPECT_EQ(stringEntry(table, "Class"), std::string(row.className)) << row.name;
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

TEST_F(AlmanacDisk, GlobalsHoldWhatTheShellReads)
{
    qelValue globals = decodeFile(diskFolder() / "Media" / "global.etn");
    qelTableObject* table = qelTableOf(globals);
    ASSERT_TRUE(table);
    for (const char* key : { "GlobalTable", "FadeTime", "VelarimMenuMF", "VelarimMenu", "MarcadorMenu", "InternetMenu",
             "AjudaMenu", "Lista de Marcados", "DisabledMenuItemsTable", "ValidInfos", "Copiando", "Imprimindo" })
        EXPECT_FALSE(table->get(key).isNil()) << key;

    qelValue preferences = qelGet(table->get("GlobalTable"), qelValue("Preferences"));
    EXPECT_EQ(qelIntValue(qelGet(preferences, qelValue("Volume"))), 75);
    EXPECT_EQ(table->get("FadeTime").type(), QEL_INT_TYPE);

    // A menu without a size cannot be shown: each has its items and either a size or a picture.
    for (const char* menu : { "VelarimMenuMF", "VelarimMenu", "MarcadorMenu", "InternetMenu", "AjudaMenu" }) {
        qelValue value = table->get(menu);
        EXPECT_GT(qelCount(qelGet(value, qelValue("Items"))), 0) << menu;
        bool sized = qelGet(value, qelValue("Width")).type() == QEL_INT_TYPE
            && qelGet(value, qelValue("Height")).type() == QEL_INT_TYPE;
        EXPECT_TRUE(sized || !qelGet(value, qelValue("Background")).isNil()) << menu;
    }

    // "ValidInfos" names every infographic page the disk has, lower-cased.
    std::set<std::string> valid;
    qelValue infos = table->get("ValidInfos");
    for (int32_t i = 0; i < qelCount(infos); ++i)
        valid.insert(qelCString(qelGet(infos, i)));
    for (const VelarimRegistration& row : velarimRegistrations) {
        if (std::string(row.className) == "InfosForm") {
            EXPECT_TRUE(valid.count(lower(row.name))) << row.name;
        }
    }
    EXPECT_TRUE(errors.messages.empty());
}

// The settings name no source disk: the disk is read in the folder it lies in, the build's or a
// copy of it (ContentFolderTest's run of a copy).
TEST_F(AlmanacDisk, SettingsNameNoFolderOfTheBuild)
{
    std::ifstream in(diskFolder() / "VL98.ini");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("[QELENVIRONMENT]"), std::string::npos);
    EXPECT_EQ(text.find("SourceDisk="), std::string::npos) << text;
    EXPECT_EQ(text.find(diskFolder().string()), std::string::npos) << text;
    EXPECT_NE(text.find("MediaPath=Media\n"), std::string::npos);
}

TEST_F(AlmanacDisk, StartPictureIsAnEightBitScreen)
{
    std::map<std::string, fs::path> files = mediaFiles();
    ASSERT_TRUE(files.count("indeo41.dib"));
    std::optional<platform::gfx::Dib> picture = qel::test::readBmpFile(files["indeo41.dib"]);
    ASSERT_TRUE(picture);
    const platform::gfx::Dib& dib = *picture;
    EXPECT_EQ(dib.width(), 640);
    EXPECT_EQ(dib.height(), 480);
    EXPECT_EQ(dib.header.bitCount, 8);
    EXPECT_GT(dib.colors.size(), 4u);
    // The intro's movies play over the middle, 320 by 240 at (160, 120): nothing of the picture
    // may cross that box's sides, where a movie would cut it.
    const uint32_t band = dib.pixel(100, 200);
    for (int y = 126; y < 354; ++y)
        for (int x : { 159, 480 })
            ASSERT_EQ(dib.pixel(x, y), band) << "ink across the movie's side at " << x << ", " << y;
}

TEST_F(AlmanacDisk, TheEntryPageNamesEveryEntrysCategoryAndTheLookOfEachList)
{
    std::map<std::string, fs::path> files = mediaFiles();
    qelValue page = decodeFile(diskFolder() / "Media" / "VrbtForm.etn");
    ASSERT_TRUE(qelTableOf(page));
    qelValue mains = qelTableOf(page)->get("MCategs");
    qelValue entries = qelOpenArchive(qelStringValue((diskFolder() / "Media" / "Verbetes.DAT").string().c_str()), 0);
    ASSERT_GT(qelCount(entries), 0);
    std::set<int32_t> kinds { 6, 7, 8 };
    for (int32_t r = 0; r < qelCount(entries); ++r) {
        qelValue entry = qelGet(entries, r);
        int32_t subcategory = qelIntValue(qelGet(entry, 3));
        SCOPED_TRACE(qelCString(qelGet(entry, 2)));
        // The path "main/sub" the page shows: both names are there.
        qelValue category = qelTableOf(page)->get(("Cat" + std::to_string(subcategory)).c_str());
        ASSERT_EQ(qelCount(category), 2);
        int32_t main = qelIntValue(qelGet(category, 0));
        ASSERT_TRUE(main >= 1 && main <= qelCount(mains));
        EXPECT_TRUE(qelGet(mains, main - 1).isString());
        EXPECT_TRUE(qelGet(category, 1).isString());
        kinds.insert(main);
    }
    // Every list kind the page can take has its ground on the disk and its path colour.
    for (int32_t kind : kinds) {
        std::string key = "Cat" + std::to_string(kind);
        std::string ground = stringEntry(page, (key + " BkImage").c_str());
        EXPECT_TRUE(files.count(lower(ground))) << key << " BkImage " << ground;
        EXPECT_EQ(qelTableOf(page)->get((key + " TxColor").c_str()).type(), QEL_INT_TYPE) << key;
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

TEST_F(AlmanacDisk, EveryContinentPageIsAuthoredListedAndReachedFromTheWorldMap)
{
    std::map<std::string, fs::path> files = mediaFiles();
    qelValue globals = decodeFile(diskFolder() / "Media" / "global.etn");
    ASSERT_TRUE(qelTableOf(globals));
    auto names = [](const qelValue& list) {
        std::set<std::string> out;
        for (int32_t i = 0; i < qelCount(list); ++i)
            if (qelGet(list, i).isString())
                out.insert(qelCString(qelGet(list, i)));
        return out;
    };
    std::set<std::string> validInfos = names(qelTableOf(globals)->get("ValidInfos"));
    std::set<std::string> validForms = names(qelTableOf(globals)->get("ValidForms"));
    // The world's political map: its continent names are hot spots whose entries name the pages.
    qelValue world = decodeFile(diskFolder() / "Media" / "mdmundi.etn");
    qelTableObject* spots = qelTableOf(qelTableOf(world) ? qelTableOf(world)->get("PopUpList") : qelNil);
    ASSERT_TRUE(spots);
    std::set<std::string> fromWorld;
    for (int32_t slot = spots->firstIndex(); slot >= 0; slot = spots->nextIndex(slot))
        if (spots->valueAt(slot).isString())
            fromWorld.insert(qelCString(spots->valueAt(slot)));

    for (const char* page : { "mmantar", "mmeurop", "mmamnor", "mmamcen", "mmamsul", "mmafric", "mmocean", "mmasia" }) {
        SCOPED_TRACE(page);
        const VelarimRegistration* row = nullptr;
        for (const VelarimRegistration& r : velarimRegistrations)
            if (std::string(r.name) == page)
                row = &r;
        ASSERT_TRUE(row) << "registered";
        EXPECT_STREQ(row->className, "InfosForm");
        ASSERT_TRUE(files.count(lower(row->file) + ".etn"));
        qelValue screen = decodeFile(files[lower(row->file) + ".etn"]);
        ASSERT_TRUE(qelTableOf(screen));
        // Authored, not the placeholder: its own full-screen picture on the disk, its history
        // text, and the buttons that copy, print and go back.
        std::string picture = lower(stringEntry(screen, "Background Image"));
        EXPECT_EQ(picture, std::string(page) + ".bmp");
        ASSERT_TRUE(files.count(picture));
        std::optional<platform::gfx::Dib> dib = qel::test::readBmpFile(files[picture]);
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->width(), 640);
        EXPECT_EQ(dib->height(), 480);
        EXPECT_EQ(stringEntry(screen, "History").rfind("Atlas: ", 0), 0u) << stringEntry(screen, "History");
        for (const char* button : { "Copiar", "Imprimir", "Voltar" })
            EXPECT_FALSE(qelTableOf(screen)->get(button).isNil()) << button;
        EXPECT_TRUE(validInfos.count(page)) << "links to it open it";
        EXPECT_TRUE(validForms.count(page)) << "a page's hot spot may go to it";
        EXPECT_TRUE(fromWorld.count(page)) << "the world map's continent name opens it";
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// The labelled buttons of the look (bt*), the menu bar (bb*) and the agenda (agbt*), in all their
// states: a label too long for its button would run into the frame. The fourth column from
// either side (inside a 1-pixel frame and a 2-pixel bevel) holds only the face.
TEST_F(AlmanacDisk, EveryButtonsLabelKeepsClearOfItsFrame)
{
    const std::regex labelled("(bt|bb|agbt)[a-z0-9]*_(up|down|off|over)\\.bmp");
    int checked = 0;
    for (const auto& [name, path] : mediaFiles()) {
        if (!std::regex_match(name, labelled))
            continue;
        SCOPED_TRACE(name);
        std::optional<platform::gfx::Dib> picture = qel::test::readBmpFile(path);
        ASSERT_TRUE(picture);
        const platform::gfx::Dib& dib = *picture;
        const int w = dib.width(), h = dib.height();
        const uint32_t face = dib.pixel(3, 3);
        for (int y = 3; y < h - 3; ++y)
            for (int x : { 3, w - 4 })
                ASSERT_EQ(dib.pixel(x, y), face) << "label ink at " << x << ", " << y;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no labelled buttons on the disk";
}

// The property table of a control as the decoder keeps it without the form layer, or nil.
qelValue controlTable(const qelValue& value)
{
    const qelHolderObject* holder = qelHolderOf(value);
    if (!holder || holder->type() != QEL_CONTROL_TYPE)
        return qelNil;
    return holder->fields().values[0];
}

// Visits the property table of every control of one of CLASSES on every screen of the disk (and
// of the gallery, which shows them all), tracing the screen and the control's name; answers how
// many were visited.
int forEachControl(
    const std::set<std::string>& classes, const std::function<void(qelTableObject& control)>& visit)
{
    std::vector<fs::path> screens;
    for (const auto& [name, path] : mediaFiles()) {
        if (name.ends_with(".etn"))
            screens.push_back(path);
    }
    screens.push_back(fs::path(QEL_DISK_ROOT) / "galeria" / "MainForm.etn");
    int visited = 0;
    for (const fs::path& screen : screens) {
        qelValue table = decodeFile(screen);
        qelTableObject* entries = qelTableOf(table);
        if (!entries)
            continue;
        for (int32_t slot = 0; slot < entries->capacity; ++slot) {
            qelValue properties = controlTable(entries->valueAt(slot));
            qelTableObject* control = qelTableOf(properties);
            if (!control || !classes.count(stringEntry(properties, "Class")))
                continue;
            SCOPED_TRACE(screen.filename().string() + ": " + stringEntry(properties, "Name"));
            visit(*control);
            ++visited;
        }
    }
    return visited;
}

// Expects TABLE's KEY to name a picture of the disk's media folder; answers the picture's file,
// empty when it names none.
fs::path namedPicture(qelTableObject& table, const char* key, const std::map<std::string, fs::path>& files)
{
    qelValue picture = table.get(key);
    EXPECT_TRUE(picture.isString()) << key;
    if (!picture.isString())
        return {};
    auto found = files.find(lower(qelCString(picture)));
    EXPECT_NE(found, files.end()) << key << " " << qelCString(picture);
    return found == files.end() ? fs::path() : found->second;
}

// A text laid out as a text box (the property table of a TextView) lays it out on the screen: in
// its text region, else its Hot Spot, in its font (Arial 9 points without one), wrapped unless
// it says "StrippedRTF".
qelValue layOutInBox(qelTableObject& box, const qelValue& text)
{
    qelValue region = box.get("TextRegion");
    if (region.type() != QEL_REGION_TYPE)
        region = box.get("Hot Spot");
    qelValue font = box.get("Font");
    qelValue request = qelTable(4, 100, 75);
    qelPut(request, qelValue("Type"), qelValue("RTF"));
    qelPut(request, qelValue("Buffer"), qelRtfTextBuffer(text, qelIsTrue(box.get("StrippedRTF"))));
    qelPut(request, qelValue("Font"), font.isNil() ? qelFontValue(qelValue("Arial"), 9, 0) : font);
    return qelLayoutText(qelParseRTF(request), region);
}

// The buttons drawn as a bare icon (the menu bar along a section's band, the entry page's help)
// carry no word: each has the help text a pointer resting on it shows.
TEST_F(AlmanacDisk, EveryIconButtonSaysWhatItDoes)
{
    int icons = 0;
    forEachControl({ "Button" }, [&icons](qelTableObject& button) {
        qelValue up = button.get("UpImage");
        if (!up.isString() || !std::string(qelCString(up)).starts_with("ico"))
            return;
        qelValue help = button.get("Help");
        EXPECT_TRUE(help.isString() && qelCount(help) > 0) << qelCString(up);
        ++icons;
    });
    EXPECT_GT(icons, 0) << "no icon buttons on the disk";
}

// Every list of every screen can hold more rows than it shows: each names its scroll bar's
// pictures, and they are on the disk.
TEST_F(AlmanacDisk, EveryListNamesItsScrollBar)
{
    const std::set<std::string> lists { "ListBox", "MultiListBox", "VLListBox", "TabbedListBox", "MultiTypeListBox",
        "PQListBox", "PQMultiListBox", "ComboBox", "VLComboBox" };
    const char* const parts[] = { "UpArrowImage", "DownArrowImage", "ThumbImage", "ThumbHighlight", "UpArrowHighlight",
        "DownArrowHighlight" };
    std::map<std::string, fs::path> files = mediaFiles();
    int checked = forEachControl(lists, [&](qelTableObject& control) {
        for (const char* part : parts)
            namedPicture(control, part, files);
        namedPicture(control, control.get("ScrollBarImage").isNil() ? "ScrollBit" : "ScrollBarImage", files);
    });
    EXPECT_GT(checked, 0) << "no lists on the disk";
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// The contrast of two colours as the lists take them (0x00BBGGRR), from 1 (alike) to 21 (black
// and white): the ratio of their relative luminances, each with 0.05 added.
double contrast(int32_t a, int32_t b)
{
    auto luminance = [](int32_t colour) {
        auto channel = [colour](int shift) {
            double c = double((colour >> shift) & 0xFF) / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(0) + 0.7152 * channel(8) + 0.0722 * channel(16);
    };
    double x = luminance(a) + 0.05;
    double y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// Every list names the colours of its chosen row, and its text reads on its bar: a contrast of
// at least 4.5 to 1, the least that ordinary text needs (white on the framework's default bar,
// a bright cyan, has 1.25).
TEST_F(AlmanacDisk, EveryListsChosenRowReadsOnItsBar)
{
    const std::set<std::string> lists { "ListBox", "MultiListBox", "VLListBox", "TabbedListBox", "MultiTypeListBox",
        "PQListBox", "PQMultiListBox" };
    int checked = forEachControl(lists, [&](qelTableObject& control) {
        qelValue bar = control.get("SelectionColor");
        qelValue text = control.get("SelectionTextColor");
        ASSERT_EQ(bar.type(), QEL_INT_TYPE) << "no \"SelectionColor\"";
        ASSERT_EQ(text.type(), QEL_INT_TYPE) << "no \"SelectionTextColor\"";
        EXPECT_GE(contrast(bar.payload(), text.payload()), 4.5);
    });
    EXPECT_GT(checked, 0) << "no lists on the disk";
}

// Every text that scrolls draws its scroll bar from the same pictures as the lists (a "Scroll"
// table without them shows the screen under the bar, as if there were none): its "Scroll" table
// names them, they are on the disk, as wide as the bar, the arrows as high as its "ButtonHeight"
// and the thumb as its "ThumbHeight".
TEST_F(AlmanacDisk, EveryScrollingTextNamesItsScrollBar)
{
    struct Part {
        const char* key;
        const char* height; // the "Scroll" table's key of its height, or none for the track's tile
    };
    const Part parts[] = { { "ScrollBit", nullptr }, { "UpImage", "ButtonHeight" }, { "UpHighlight", "ButtonHeight" },
        { "DownImage", "ButtonHeight" }, { "DownHighlight", "ButtonHeight" }, { "ThumbImage", "ThumbHeight" },
        { "ThumbHighlight", "ThumbHeight" } };
    std::map<std::string, fs::path> files = mediaFiles();
    int scrolling = 0;
    forEachControl({ "TextView" }, [&](qelTableObject& control) {
        qelTableObject* scroll = qelTableOf(control.get("Scroll"));
        if (!scroll)
            return;
        ++scrolling;
        EXPECT_FALSE(qelIsTrue(scroll->get("DefaultDraw")));
        qelValue bar = scroll->get("ScrollRegion");
        ASSERT_EQ(bar.type(), QEL_REGION_TYPE);
        for (const Part& part : parts) {
            fs::path file = namedPicture(*scroll, part.key, files);
            if (file.empty())
                continue;
            platform::gfx::Dib picture = decodePicture(file);
            EXPECT_EQ(picture.width(), qelWidth(bar)) << part.key;
            int32_t height = part.height ? qelIntValue(scroll->get(part.height)) : picture.height();
            EXPECT_EQ(picture.height(), height) << part.key;
        }
    });
    EXPECT_GT(scrolling, 0) << "no text that scrolls on the disk";
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// The disk's texts are written to begin at the top of their box: every text box lays a text out
// from its first line, as its screen has it (its place, its font, "StrippedRTF"). A box without
// room for a letter is given its place by its screen's program.
TEST_F(AlmanacDisk, EveryTextBoxLaysItsTextOutFromItsFirstLine)
{
    int boxes = forEachControl({ "TextView" }, [&](qelTableObject& control) {
        qelValue region = control.get("TextRegion");
        if (region.type() != QEL_REGION_TYPE)
            region = control.get("Hot Spot");
        ASSERT_EQ(region.type(), QEL_REGION_TYPE);
        if (qelWidth(region) < 10 || qelHeight(region) < 10)
            return;
        qelValue runs = qelGet(qelGet(qelGet(layOutInBox(control, qelValue("x")), qelValue("Pages")), 0), 0);
        ASSERT_GT(qelCount(runs), 0);
        // A layout's first line is one pixel below the region's top.
        EXPECT_EQ(qelIntValue(qelGet(qelGet(runs, 0), 1)), qelTop(region) + 1);
    });
    EXPECT_GT(boxes, 0) << "no text boxes on the disk";
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// The pages of Brazil (tools/atlas-infos.py): the map in the frame at the left, the legend in the
// panel at the right. Every zone of the legend shows on the map, the states' borders are drawn,
// and nothing of the zones, drawn larger than the country and cut to its coast, is left at sea.
TEST_F(AlmanacDisk, BrazilsPagesShowTheirStatesAndZonesInsideTheCoast)
{
    const int frameX = 12, frameY = 66, frameW = 380, frameH = 340;
    const int legendX = 400 + 17, legendY = 66 + 34 + 8, legendStep = 18;
    const uint32_t sea = 0xA8D0EC, panel = 0xF6FCF0, stateBorder = 0x968060, river = 0x2860C8;
    struct Page {
        const char* name;
        int legendEntries; // the colours the legend shows, each on the map
    };
    const Page pages[] = { { "mbpolit", 0 }, { "mbregio", 5 }, { "mbrelev", 5 }, { "mbclima", 6 }, { "mbhidro", 1 },
        { "mbveget2", 8 } };
    std::map<std::string, fs::path> files = mediaFiles();
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        const std::string picture = std::string(page.name) + ".bmp";
        ASSERT_TRUE(files.count(picture));
        platform::gfx::Dib dib = decodePicture(files[picture]);
        ASSERT_EQ(dib.width(), 640);
        ASSERT_EQ(dib.height(), 480);
        int entries = 0;
        for (int y = legendY; (dib.pixel(legendX, y) & 0xFFFFFF) != panel; y += legendStep, ++entries) {
            uint32_t color = dib.pixel(legendX, y) & 0xFFFFFF;
            EXPECT_GT(colourCount(dib, frameX, frameY, frameW, frameH, color), 40) << std::hex << "legend colour " << color;
        }
        EXPECT_EQ(entries, page.legendEntries);
        // The 27 units' borders: a thousand pixels and more.
        EXPECT_GT(colourCount(dib, frameX, frameY, frameW, frameH, stateBorder), 1000);
        // The Atlantic off Bahia, where the coastal zones are drawn out to sea: sea only.
        EXPECT_EQ(colourCount(dib, frameX + 333, frameY + 178, 40, 30, sea), 40 * 30);
    }
    platform::gfx::Dib hydro = decodePicture(files["mbhidro.bmp"]);
    EXPECT_GT(colourCount(hydro, frameX, frameY, frameW, frameH, river), 2000) << "the rivers' courses";
}

// The rows of (x, y, w, h) that hold the colour, in bands of rows next to each other: one band
// a line of text, when no line touches the next.
std::vector<qel::test::InkBand> inkBandsOf(const platform::gfx::Dib& dib, int x, int y, int w, int h, uint32_t ink)
{
    return qel::test::inkBands(y, y + h, [&](int row) { return colourCount(dib, x, row, w, 1, ink) > 0; });
}

// The atlas's thematic and continent pages (tools/atlas-infos.py): the map's frame at the left
// (12, 66, 380, 340) and the panel at the right (400, 66, 228, 340), or the world's map over the
// box of its text (12, 326, 616, 82). Their texts stay inside them: the ground round them shows
// no ink; the states' list shows its 27 lines apart from each other; the text under the world's
// map keeps off its box's bottom.
TEST_F(AlmanacDisk, TheAtlasPagesTextsStayInsideTheirFramesAndApart)
{
    const uint32_t ink = 0x103820, ground = 0xD6EAD6;
    std::map<std::string, fs::path> files = mediaFiles();
    for (const char* page : { "mbpolit", "mbregio", "mbrelev", "mbclima", "mbhidro", "mbveget2", "mmantar", "mmeurop",
             "mmamnor", "mmamcen", "mmamsul", "mmafric", "mmocean", "mmasia", "mdmundi", "mdecolo" }) {
        SCOPED_TRACE(page);
        const std::string picture = std::string(page) + ".bmp";
        ASSERT_TRUE(files.count(picture));
        platform::gfx::Dib dib = decodePicture(files[picture]);
        // The ground's margins at the left and the right, and between the map and the panel.
        EXPECT_EQ(colourCount(dib, 0, 66, 12, 340, ground), 12 * 340) << "left of the map";
        EXPECT_EQ(colourCount(dib, 628, 66, 12, 340, ground), 12 * 340) << "right of the panel";
        if (std::string(page) == "mdmundi" || std::string(page) == "mdecolo")
            continue;
        EXPECT_EQ(colourCount(dib, 392, 66, 8, 340, ground), 8 * 340) << "between the map and the panel";
        // The panel's text keeps off its frame's bottom (at row 405).
        std::vector<qel::test::InkBand> panel = inkBandsOf(dib, 401, 67, 226, 338, ink);
        ASSERT_FALSE(panel.empty());
        EXPECT_LE(panel.back().last, 402) << "the panel's text runs to its bottom";
        if (std::string(page).rfind("mm", 0) == 0) {
            // A continent's legend and figures under its title (rows 67 to 95) line by line: a
            // line, accents and descenders included, is at most 16 rows, and no two touch.
            for (const auto& [top, bottom] : panel) {
                if (top >= 96) {
                    EXPECT_LE(bottom - top + 1, 16) << "a line from row " << top << " runs into the next";
                }
            }
        }
    }
    // The 26 states and the Federal District, a line each.
    std::vector<qel::test::InkBand> lines = inkBandsOf(decodePicture(files["mbpolit.bmp"]), 401, 67, 226, 338, ink);
    EXPECT_EQ(lines.size(), 27u);
    for (const auto& [top, bottom] : lines)
        EXPECT_LE(bottom - top + 1, 12) << "a line from row " << top << " runs into the next";
    for (const char* page : { "mdmundi.bmp", "mdecolo.bmp" }) {
        std::vector<qel::test::InkBand> text = inkBandsOf(decodePicture(files[page]), 200, 327, 427, 80, ink);
        ASSERT_FALSE(text.empty()) << page;
        EXPECT_LE(text.back().last, 402) << page << ": the text runs to its box's bottom";
    }
}

TEST_F(AlmanacDisk, TheReliefPagesPeaksKeepClearOfTheirLabels)
{
    // Brazil's relief (mbrelev): each peak's triangle (12 x 10 pixels in the peak's red) in the
    // map's frame (12, 66, 380, 340), with no letter of the page's ink on it or within two
    // pixels of it, so the triangle and "2.890 m" both read.
    const uint32_t peak = 0xC83C3C, ink = 0x103820;
    std::map<std::string, fs::path> files = mediaFiles();
    ASSERT_TRUE(files.count("mbrelev.bmp"));
    platform::gfx::Dib dib = decodePicture(files["mbrelev.bmp"]);
    struct Box {
        int left, top, right, bottom;
    };
    std::vector<Box> triangles;
    for (int y = 66; y < 66 + 340; ++y) {
        for (int x = 12; x < 12 + 380; ++x) {
            if ((dib.pixel(x, y) & 0xFFFFFF) != peak)
                continue;
            auto near = std::find_if(triangles.begin(), triangles.end(),
                [&](const Box& b) { return x >= b.left - 12 && x <= b.right + 12 && y <= b.bottom + 12; });
            if (near == triangles.end()) {
                triangles.push_back({ x, y, x, y });
            } else {
                near->left = std::min(near->left, x);
                near->right = std::max(near->right, x);
                near->bottom = std::max(near->bottom, y);
            }
        }
    }
    ASSERT_EQ(triangles.size(), 2u) << "Pico da Neblina and Pico da Bandeira";
    for (const Box& b : triangles) {
        SCOPED_TRACE(testing::Message() << "the triangle at " << b.left << ", " << b.top);
        EXPECT_GE(b.right - b.left, 8);
        EXPECT_EQ(colourCount(dib, b.left - 2, b.top - 2, b.right - b.left + 5, b.bottom - b.top + 5, ink), 0);
    }
}

// Brazil's page of the atlas shows its map as every country's page does (the same size, the
// country among its neighbours) with the states' borders inside it.
TEST_F(AlmanacDisk, BrazilsAtlasMapShowsItsStatesLikeEveryCountrysMap)
{
    const uint32_t highlight = 0xE0A070, stateBorder = 0x9C6038;
    std::map<std::string, fs::path> files = mediaFiles();
    ASSERT_TRUE(files.count("mapbras.bmp"));
    ASSERT_TRUE(files.count("m_ar.bmp"));
    platform::gfx::Dib brazil = decodePicture(files["mapbras.bmp"]);
    platform::gfx::Dib argentina = decodePicture(files["m_ar.bmp"]);
    EXPECT_EQ(brazil.width(), argentina.width());
    EXPECT_EQ(brazil.height(), argentina.height());
    const int w = brazil.width(), h = brazil.height();
    EXPECT_GT(colourCount(brazil, 0, 0, w, h, highlight), w * h / 10) << "the country, a large part of its map";
    EXPECT_GT(colourCount(brazil, 0, 0, w, h, stateBorder), 600) << "the states' borders";
    EXPECT_EQ(colourCount(argentina, 0, 0, w, h, stateBorder), 0) << "only Brazil has its divisions drawn";
}

// The states' outlines (content/almanac/maps/estados.tbl, converted once from a drawing) are in
// place: the unit nearest each capital is the capital's own, and each unit's area is the
// official one within a tenth.
TEST_F(AlmanacDisk, TheStatesOutlinesLieWhereTheStatesAre)
{
    std::ifstream in(fs::path(QEL_CONTENT_ROOT) / "almanac" / "maps" / "estados.tbl", std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), {});
    qelValue table = qelDecodeText(qelStringValue(source.c_str()));
    ASSERT_TRUE(qelTableOf(table));
    EXPECT_EQ(stringEntry(table, "Pais"), "BR");
    using Ring = std::vector<std::pair<double, double>>;
    std::map<std::string, std::vector<Ring>> units;
    qelValue items = qelTableOf(table)->get("Formas");
    for (int32_t i = 0; i < qelCount(items); ++i) {
        qelValue item = qelGet(items, i);
        std::vector<Ring>& rings = units[qelCString(qelGet(item, 0))];
        for (int32_t r = 1; r < qelCount(item); ++r) {
            qelValue ring = qelGet(item, r);
            Ring points;
            for (int32_t k = 0; k + 1 < qelCount(ring); k += 2)
                points.emplace_back(qelIntValue(qelGet(ring, k)) / 100.0, qelIntValue(qelGet(ring, k + 1)) / 100.0);
            rings.push_back(points);
        }
    }
    ASSERT_EQ(units.size(), 27u);
    // How far the place is from the unit, in degrees: 0 inside it.
    auto distance = [](const std::vector<Ring>& rings, double lon, double lat) {
        double nearest = 1e9;
        for (const Ring& ring : rings) {
            bool inside = false;
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                auto [x0, y0] = ring[j];
                auto [x1, y1] = ring[i];
                if ((y0 > lat) != (y1 > lat) && lon < x0 + (lat - y0) * (x1 - x0) / (y1 - y0))
                    inside = !inside;
                double dx = x1 - x0, dy = y1 - y0;
                double t = std::clamp(((lon - x0) * dx + (lat - y0) * dy) / std::max(dx * dx + dy * dy, 1e-12), 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(x0 + t * dx - lon, y0 + t * dy - lat));
            }
            if (inside)
                return 0.0;
        }
        return nearest;
    };
    const struct {
        const char* unit;
        double lon, lat; // the capital
    } capitals[] = { { "AC", -67.81, -9.97 }, { "AL", -35.73, -9.67 }, { "AP", -51.07, 0.03 }, { "AM", -60.02, -3.12 },
        { "BA", -38.50, -12.97 }, { "CE", -38.54, -3.72 }, { "DF", -47.88, -15.79 }, { "ES", -40.34, -20.32 },
        { "GO", -49.25, -16.68 }, { "MA", -44.30, -2.53 }, { "MT", -56.10, -15.60 }, { "MS", -54.65, -20.47 },
        { "MG", -43.94, -19.92 }, { "PA", -48.50, -1.46 }, { "PB", -34.86, -7.12 }, { "PR", -49.27, -25.43 },
        { "PE", -34.88, -8.05 }, { "PI", -42.80, -5.09 }, { "RJ", -43.20, -22.91 }, { "RN", -35.21, -5.79 },
        { "RS", -51.23, -30.03 }, { "RO", -63.90, -8.76 }, { "RR", -60.67, 2.82 }, { "SC", -48.55, -27.60 },
        { "SP", -46.63, -23.55 }, { "SE", -37.07, -10.91 }, { "TO", -48.33, -10.18 } };
    for (const auto& capital : capitals) {
        SCOPED_TRACE(capital.unit);
        ASSERT_TRUE(units.count(capital.unit));
        std::string nearest;
        double best = 1e9;
        for (const auto& [unit, rings] : units) {
            double d = distance(rings, capital.lon, capital.lat);
            if (d < best) {
                best = d;
                nearest = unit;
            }
        }
        EXPECT_EQ(nearest, capital.unit);
        EXPECT_LT(best, 0.2) << "degrees from the capital";
    }
    // Areas in km² (the statistics institute's figures, rounded), from the south to the north.
    const std::pair<const char*, double> areas[] = { { "RS", 281730 }, { "SP", 248220 }, { "DF", 5780 },
        { "MG", 586520 }, { "BA", 564730 }, { "SE", 21920 }, { "MT", 903360 }, { "PA", 1247950 }, { "AM", 1559160 } };
    for (const auto& [unit, official] : areas) {
        // The sinusoidal projection keeps areas: x = longitude × cos(latitude), y = latitude, in
        // kilometres (111.19 to a degree of the Earth's mean circle).
        double area = 0.0;
        for (const Ring& ring : units[unit]) {
            double sum = 0.0;
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                double xj = ring[j].first * std::cos(ring[j].second * M_PI / 180.0), yj = ring[j].second;
                double xi = ring[i].first * std::cos(ring[i].second * M_PI / 180.0), yi = ring[i].second;
                sum += xj * yi - xi * yj;
            }
            area += std::abs(sum) / 2.0 * 111.19 * 111.19;
        }
        EXPECT_NEAR(area, official, official / 10) << unit;
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// The atlas page's box of a country's data shows all of them: each country's text, laid out in
// the box's place and font as the box lays it out, takes one page.
TEST_F(AlmanacDisk, EveryCountrysDataFitTheAtlasPagesBox)
{
    qelValue screen = decodeFile(diskFolder() / "Media" / "AtlasFrm.etn");
    ASSERT_TRUE(qelTableOf(screen));
    qelValue box = controlTable(qelTableOf(screen)->get("CountryDataText"));
    ASSERT_TRUE(qelTableOf(box));
    qelValue atlas = qelOpenArchive(qelStringValue((diskFolder() / "Media" / "Atlas.DAT").string().c_str()), 0);
    ASSERT_GT(qelCount(atlas), 0);
    for (int32_t r = 0; r < qelCount(atlas); ++r) {
        qelValue page = qelGet(atlas, r);
        qelValue text = qelGet(page, atlasrecord::textElement);
        if (!text.isString() || qelCount(text) == 0)
            continue;
        qelValue laidOut = layOutInBox(*qelTableOf(box), text);
        EXPECT_EQ(qelCount(qelGet(laidOut, qelValue("Pages"))), 1)
            << qelCString(qelGet(page, atlasrecord::nameElement));
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// A media item's related entries show one a row, all of them, in both boxes that show them: the
// item dialog's (under its picture) and the media page's link box.
TEST_F(AlmanacDisk, EveryMediaItemsRelatedEntriesShowOneARowInTheirBoxes)
{
    struct Box {
        const char* screen;
        const char* name;
    };
    const Box places[] = { { "MidDlgHF.etn", "Verbetes" }, { "VerbLink.etn", "Lista" } };
    qelValue media = qelOpenArchive(qelStringValue((diskFolder() / "Media" / "Midias.DAT").string().c_str()), 0);
    ASSERT_GT(qelCount(media), 0);
    int withSeveral = 0;
    for (const Box& place : places) {
        qelValue screen = decodeFile(diskFolder() / "Media" / place.screen);
        ASSERT_TRUE(qelTableOf(screen)) << place.screen;
        qelValue properties = controlTable(qelTableOf(screen)->get(place.name));
        qelTableObject* box = qelTableOf(properties);
        ASSERT_TRUE(box) << place.screen;
        for (int32_t r = 0; r < qelCount(media); ++r) {
            qelValue item = qelGet(media, r);
            qelValue related = qelGet(item, mediarecord::relatedElement);
            if (!related.isString() || qelCount(related) == 0)
                continue;
            SCOPED_TRACE(std::string(place.screen) + ": " + qelCString(qelGet(item, mediarecord::nameElement)));
            std::string text = qelCString(related);
            int links = 0;
            for (size_t at = text.find("}!"); at != std::string::npos; at = text.find("}!", at + 2))
                ++links;
            withSeveral += links > 1;
            qelValue pages = qelGet(layOutInBox(*box, related), qelValue("Pages"));
            EXPECT_EQ(qelCount(pages), 1) << "entries beyond the box";
            // One hot area a link, each on a row of its own.
            qelValue hotAreas = qelGet(qelGet(pages, 0), 1);
            std::set<int32_t> rows;
            for (int32_t h = 0; h < qelCount(hotAreas); ++h)
                rows.insert(qelTop(qelGet(qelGet(hotAreas, h), 0)));
            EXPECT_EQ(qelCount(hotAreas), links);
            EXPECT_EQ(int(rows.size()), links);
        }
    }
    EXPECT_GT(withSeveral, 0) << "no item with several related entries";
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// Each screen's narration is its property "<form name>AudioHelp", a name of the media folder
// without extension; the program adds ".wav" and plays it at 22050 Hz, 16-bit, one channel. A
// property under another form's name (a renamed form, a slip of case) would never be played.
TEST_F(AlmanacDisk, TheScreensAReaderMeetsFirstSpeakTheirHelp)
{
    const std::set<std::string> firstMet { "MainForm", "VerbHForm", "VerbeteForm", "JMidiaHForm", "MidiasForm",
        "AtlasHForm", "AtlasForm", "BDadosHForm", "BDadosForm", "LinhaTempoForm", "RetrospectivaHF", "RetroForm",
        "CurioHForm", "CurioHFDialog", "AgenDiaForm", "AgenSemanaForm", "AgenMesForm", "Jogo0", "BuscaDialog",
        "PrefsDlg" };
    std::map<std::string, fs::path> files = mediaFiles();
    std::set<std::string> narrated;
    for (const VelarimRegistration& row : velarimRegistrations) {
        qelValue table = decodeFile(files[lower(row.file) + ".etn"]);
        qelTableObject* entries = qelTableOf(table);
        ASSERT_TRUE(entries) << row.file;
        std::string formName = row.named ? stringEntry(table, "Name") : std::string(row.className);
        for (int32_t slot = entries->firstIndex(); slot >= 0; slot = entries->nextIndex(slot)) {
            qelValue key = entries->keyAt(slot);
            if (!key.isString() || !std::string(qelCString(key)).ends_with("AudioHelp"))
                continue;
            SCOPED_TRACE(std::string(row.file) + ".etn: " + qelCString(key));
            EXPECT_EQ(std::string(qelCString(key)), formName + "AudioHelp");
            std::string sound = stringEntry(table, qelCString(key));
            ASSERT_FALSE(sound.empty() || sound.find('.') != std::string::npos) << sound;
            qelValue stream = qelOpenFileStream(qelStringValue((diskFolder() / "Media" / (sound + ".wav")).string().c_str()), 1, 1);
            ASSERT_FALSE(stream.isNil()) << "no " << sound << ".wav";
            qelSoundHeader header;
            ASSERT_TRUE(qelReadSoundHeader(stream, header));
            EXPECT_EQ(header.formatTag, QEL_WAVE_FORMAT_PCM);
            EXPECT_EQ(header.sampleRate, 22050);
            EXPECT_EQ(header.channels, 1);
            EXPECT_EQ(header.bitsPerSample, 16);
            // Two or three sentences: seconds of speech, not a click and not minutes.
            EXPECT_GT(header.sampleCount, 3 * 22050);
            EXPECT_LT(header.sampleCount, 60 * 22050);
            narrated.insert(formName);
        }
    }
    for (const std::string& screen : firstMet)
        EXPECT_TRUE(narrated.count(screen)) << screen << " has no spoken help";
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// The help page as the disk holds it (Windows-1252).
std::string helpPage()
{
    std::ifstream in(diskFolder() / "VL98.html", std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// F1 opens the help page at the screen's "HelpContext": every screen that speaks its help, and
// every other screen that gives a topic, has its section on the page ("t" + the topic), linked
// from the index at the page's top.
TEST_F(AlmanacDisk, EveryScreenThatSpeaksItsHelpOpensItsOwnSectionOfTheHelpPage)
{
    const std::string page = helpPage();
    ASSERT_FALSE(page.empty());
    const std::set<int32_t> sections = qelHelpPageTopics(qelStringValue((diskFolder() / "VL98.html").string().c_str()));
    std::map<std::string, fs::path> files = mediaFiles();
    std::set<std::string> speaking;
    for (const VelarimRegistration& row : velarimRegistrations) {
        qelValue table = decodeFile(files[lower(row.file) + ".etn"]);
        ASSERT_TRUE(qelTableOf(table)) << row.file;
        std::string formName = row.named ? stringEntry(table, "Name") : std::string(row.className);
        bool speaks = !qelTableOf(table)->get(qelStringValue((formName + "AudioHelp").c_str())).isNil();
        qelValue topic = qelTableOf(table)->get("HelpContext");
        if (!speaks && topic.isNil())
            continue;
        SCOPED_TRACE(std::string(row.file) + ".etn");
        ASSERT_EQ(topic.type(), QEL_INT_TYPE) << "no help context";
        EXPECT_TRUE(sections.contains(topic.payload())) << "no section t" << topic.payload();
        EXPECT_NE(page.find("href=\"#t" + std::to_string(topic.payload()) + "\""), std::string::npos)
            << "the index does not link t" << topic.payload();
        if (speaks)
            speaking.insert(formName);
    }
    // The screens of the narration test above are among them.
    EXPECT_TRUE(speaking.contains("VerbeteForm") && speaking.contains("BuscaDialog") && speaking.contains("Jogo0"));
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// What the help page says the program does: the search reaches the atlas and both years of the
// review, the review covers 1997 and 1998, links are red, as the entries draw them (the
// entries' home says so too), and the agenda covers the years the README gives it, from today's
// date on.
TEST_F(AlmanacDisk, TheHelpPageSaysWhatTheProgramDoes)
{
    const std::string page = helpPage();
    auto section = [&](const char* id) {
        size_t from = page.find(std::string("id=\"") + id + "\"");
        EXPECT_NE(from, std::string::npos) << id;
        std::string text = from == std::string::npos ? std::string() : page.substr(from, page.find("<h2", from + 1) - from);
        // Its words one space apart, as a browser shows them.
        std::string words;
        for (char c : text) {
            bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (!blank || (!words.empty() && words.back() != ' '))
                words += blank ? ' ' : c;
        }
        return words;
    };
    const std::string search = section("t3");
    for (const char* said : { "verbetes", "m\xed" "dias", "atlas", "curiosidades", "linha do tempo", "retrospectiva de 1997 e de 1998",
             "dias da agenda de 1998" })
        EXPECT_NE(search.find(said), std::string::npos) << said;
    // The results list opens a row on a double click (or Enter, or OK); one click only chooses it.
    EXPECT_NE(search.find("Um clique escolhe um item; um clique duplo nele, ou OK, o abre"), std::string::npos);
    EXPECT_NE(section("secoes").find("Os fatos de 1997 e de 1998"), std::string::npos);
    EXPECT_NE(section("t2").find("palavras em vermelho"), std::string::npos);
    std::ifstream in(fs::path(QEL_CONTENT_ROOT) / "almanac" / "pictures-verbhome.tbl", std::ios::binary);
    const std::string home { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    EXPECT_NE(home.find("as palavras em vermelho"), std::string::npos);
    for (const std::string& text : { page, home })
        EXPECT_EQ(text.find("sublinhad"), std::string::npos);

    std::ifstream readmeIn(fs::path(QEL_CONTENT_ROOT).parent_path() / "README.md", std::ios::binary);
    const std::string readme { std::istreambuf_iterator<char>(readmeIn), std::istreambuf_iterator<char>() };
    std::smatch years;
    ASSERT_TRUE(std::regex_search(readme, years, std::regex("any year from ([0-9]+) to ([0-9]+)")));
    const std::string range = "ano de " + years[1].str() + " a " + years[2].str();
    const std::string agenda = section("t10");
    EXPECT_NE(section("secoes").find(range), std::string::npos) << "the sections' table: " << range;
    EXPECT_NE(agenda.find(range), std::string::npos) << agenda;
    EXPECT_NE(agenda.find("abre no dia de hoje"), std::string::npos) << agenda;
    EXPECT_EQ(agenda.find("1998"), std::string::npos) << "the agenda tied to one year: " << agenda;
}

} // namespace

// The sections' grounds share one title band: its height is the style's "BandHeight"
// (content/style/style.tbl), counted down the left margin, where no title or icon reaches.
TEST_F(AlmanacDisk, EverySectionsTitleBandIsAsHighAsTheStyleSays)
{
    constexpr int bandHeight = 56;
    std::map<std::string, fs::path> files = mediaFiles();
    for (const char* ground : { "ltfundo.bmp", "bdhome.bmp", "at_home.bmp", "agdia.bmp" }) {
        SCOPED_TRACE(ground);
        ASSERT_TRUE(files.count(ground));
        std::optional<platform::gfx::Dib> picture = qel::test::readBmpFile(files[ground]);
        ASSERT_TRUE(picture);
        const platform::gfx::Dib& dib = *picture;
        int rows = 0;
        while (rows < dib.height() && dib.pixel(4, rows) == dib.pixel(4, 0))
            ++rows;
        EXPECT_EQ(rows, bandHeight);
    }
}

// The quiz's 30 scenes (tools/quiz-scenes.py): each its own picture, not one picture under
// another title. The drawing's card (236, 72, 392 x 340) and the panel of the scene's words on the
// left (16, 72, 208 x 92) differ from every other scene's, and the card holds a drawing of
// several colours, not an empty box.
TEST_F(AlmanacDisk, EveryQuizSceneHasAPictureOfItsOwn)
{
    std::map<std::string, fs::path> files = mediaFiles();
    std::set<std::vector<uint32_t>> cards, panels;
    for (int scene = 0; scene < 30; ++scene) {
        const std::string name = (scene < 10 ? "jogo0" : "jogo") + std::to_string(scene) + ".bmp";
        SCOPED_TRACE(name);
        ASSERT_TRUE(files.count(name));
        platform::gfx::Dib dib = decodePicture(files[name]);
        ASSERT_EQ(dib.width(), 640);
        ASSERT_EQ(dib.height(), 480);
        auto area = [&dib](int x, int y, int w, int h) {
            std::vector<uint32_t> pixels;
            for (int row = y; row < y + h; ++row)
                for (int column = x; column < x + w; ++column)
                    pixels.push_back(dib.pixel(column, row) & 0xFFFFFF);
            return pixels;
        };
        std::vector<uint32_t> card = area(236, 72, 392, 340);
        EXPECT_GE(std::set<uint32_t>(card.begin(), card.end()).size(), 5u) << "the card holds no drawing";
        cards.insert(card);
        panels.insert(area(16, 72, 208, 92));
    }
    EXPECT_EQ(cards.size(), 30u) << "scenes share one drawing";
    EXPECT_EQ(panels.size(), 30u) << "scenes share their words";
}

// The database's column headings (eheading*, pheading*): the column's name stays inside the dark
// band at the top of its picture, two rows of the band clear under it, also a name on two lines;
// the printout enlarges the picture, and ink on the band's edge would run into the strip below.
TEST_F(AlmanacDisk, EveryDatabaseHeadingKeepsItsNameInsideItsBand)
{
    // tools/diskbuild/Headings.cpp: the band's height and colour.
    constexpr int nameBand = 34;
    constexpr uint32_t band = 0x403070;
    const std::regex heading("(e|p)heading[0-9]+\\.bmp");
    int checked = 0;
    for (const auto& [name, path] : mediaFiles()) {
        if (!std::regex_match(name, heading))
            continue;
        SCOPED_TRACE(name);
        platform::gfx::Dib dib = decodePicture(path);
        ASSERT_GT(dib.height(), nameBand);
        for (int y : { 0, 1, nameBand - 2, nameBand - 1 })
            for (int x = 0; x < dib.width(); ++x)
                ASSERT_EQ(dib.pixel(x, y) & 0xFFFFFF, band) << "name ink at " << x << ", " << y;
        ++checked;
    }
    EXPECT_GT(checked, 100) << "the headings of both databases";
}
