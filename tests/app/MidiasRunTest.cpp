// The media library on the almanac's disk, run headless: from the main menu to the library's
// home, a photograph chosen in the item dialog, the next one, its page printed to a PDF, a flag
// and a video that plays to its end; then one item of every kind shown in turn by the viewer's
// "Próximo" through a list that mixes the kinds. The screenshots are probed where each kind
// puts its picture, its still or its texts. The viewer opened by name as links open it, and by
// the value it gives the history, is checked by what is in front when the window closes: its
// item and list, the caption box "Legenda" opens, the picture "Copiar" puts on the clipboard, an
// infographic's page.

#include "app/AppHooks.h"
#include "app/Startup.h"
#include "app/VelarimApp.h"
#include "app/reference/MidiasForm.h"
#include "app/shell/CaptionDialog.h"
#include "app/shell/CategoryLists.h"
#include "app/shell/DBLists.h"
#include "app/shell/records/MediaRecords.h"
#include "framework/display/Geometry.h"
#include "framework/display/MovieObject.h"
#include "framework/display/MovieState.h"
#include "framework/richtext/TextMap.h"
#include "framework/richtext/TextView.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/List.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/FormObject.h"
#include "framework/ui/History.h"
#include "platform/gfx/Png.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeMoviePlayer.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

class Shots {
public:
    explicit Shots(fs::path folder)
        : m_folder(std::move(folder))
    {
    }
    bool near(const char* shot, int x, int y, Rgb c) const
    {
        auto image = platform::gfx::readPng((m_folder / (std::string(shot) + ".png")).string());
        if (!image)
            return false;
        uint32_t p = image->pixel(x, y);
        int r = (p >> 16) & 0xFF;
        int g = (p >> 8) & 0xFF;
        int b = p & 0xFF;
        // Pictures are stored with 8 bits: their colours come back within a few steps.
        return std::abs(r - c.r) <= 12 && std::abs(g - c.g) <= 12 && std::abs(b - c.b) <= 12;
    }
    // Dark pixels (text) in the rectangle.
    int ink(const char* shot, int x, int y, int w, int h) const
    {
        auto image = platform::gfx::readPng((m_folder / (std::string(shot) + ".png")).string());
        if (!image)
            return -1;
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                uint32_t p = image->pixel(i, j);
                n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200;
            }
        return n;
    }
    bool same(const char* a, const char* b, int x, int y, int w, int h) const
    {
        auto first = platform::gfx::readPng((m_folder / (std::string(a) + ".png")).string());
        auto second = platform::gfx::readPng((m_folder / (std::string(b) + ".png")).string());
        if (!first || !second)
            return false;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if ((first->pixel(i, j) & 0xFFFFFF) != (second->pixel(i, j) & 0xFFFFFF))
                    return false;
        return true;
    }

private:
    fs::path m_folder;
};

// One item of each kind, in kind order, as the viewer's current list.
const char* const oneOfEachKind[] = { "v\xF4o do 14-bis", "bandeira da cruz vermelha", "capitais brasileiras, 1549-1960",
    "tucano-toco", "batucada", "dom casmurro", "estrada real, minas gerais", "planetas do sistema solar",
    "carnaval no rio" };

class KindsTourApp : public VelarimApp {
public:
    using VelarimApp::VelarimApp;
    void onStart() override
    {
        VelarimApp::onStart();
        qelValue list = qelMakeList(16, 100, QEL_INT_LIST);
        for (const char* name : oneOfEachKind)
            qelAddItem(list, qelMakeInt(DBLists::instance().idListGet(1, qelValue(name))));
        setCachedIDList(list, 1);
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, "Index", qelMakeInt(0));
        qelHistoryGoTo("MidiasForm", data);
    }
};

void createKindsTour(const qelValue& commandLine)
{
    velarimRunApplication(new KindsTourApp(commandLine));
}

// What a run left in front when its window was closed: the screen's name; for the viewer, its
// item, that item's place in the list it steps through and the history value it gives; for the
// caption box, the text it shows; and the pictures put on the clipboard during the run.
struct Front {
    std::string screen;
    std::string item;
    int kind = -1;
    int position = -1;
    int browseCount = -1;
    bool historyFullList = false;
    int historyIndex = -1;
    std::string historyText;
    std::string captionShown;
    std::vector<std::vector<uint8_t>> clipboardPictures;
    int pictureWidth = 0, pictureHeight = 0;
    // A table's heading: the pages and the tops of the lines it is laid out in; the top of the
    // first row of the table under it.
    int headerPages = -1;
    std::set<int> headerLines;
    int firstRowTop = -1;
};

std::string textOf(const qelValue& v)
{
    return v.isString() ? std::string(qelCString(v), size_t(qelCount(v))) : std::string();
}

// The words a text view shows on its first page, its runs joined.
std::string shownText(TextView* view)
{
    std::string shown;
    qelValue runs = view && qelTextMapPageCount(view->text) > 0 ? qelTextMapPageRuns(view->text, 0) : qelNil;
    for (int32_t i = 0; runs.type() == QEL_LIST_TYPE && i < qelCount(runs); ++i)
        shown += textOf(qelGet(qelGet(runs, i), 2));
    return shown;
}

// The tops of the lines a text view lays its first page out in.
std::set<int> lineTops(TextView* view)
{
    std::set<int> tops;
    qelValue runs = view && qelTextMapPageCount(view->text) > 0 ? qelTextMapPageRuns(view->text, 0) : qelNil;
    for (int32_t i = 0; runs.type() == QEL_LIST_TYPE && i < qelCount(runs); ++i)
        tops.insert(qelIntValue(qelGet(qelGet(runs, i), 1)));
    return tops;
}

TextView* viewOf(qelFormObject* form, const char* name)
{
    return dynamic_cast<TextView*>(qelControlOf(qelResolve(form->getProperty(name))));
}

Front readFront()
{
    Front front;
    qelFormObject* form = qelFormOf(qelActiveForm());
    if (form)
        front.screen = textOf(form->formName());
    auto* viewer = dynamic_cast<MidiasForm*>(form);
    if (viewer && viewer->record().type() == QEL_LIST_TYPE) {
        const qelValue& record = viewer->record();
        front.item = textOf(qelGet(record, mediarecord::nameElement));
        front.kind = qelIntValue(qelGet(record, mediarecord::kindElement));
        front.position = viewer->position();
        front.browseCount = viewer->browseList().type() == QEL_LIST_TYPE ? qelCount(viewer->browseList()) : -1;
        qelValue picture = qelGet(record, mediarecord::contentElement);
        if (picture.type() == QEL_IMAGE_TYPE) {
            front.pictureWidth = qelWidth(picture);
            front.pictureHeight = qelHeight(picture);
        }
        qelValue history = viewer->historyText();
        front.historyFullList = qelIsTrue(qelGet(history, "FullList"));
        front.historyIndex = qelIntValue(qelGet(history, "Index"));
        front.historyText = textOf(qelGet(history, "History Text"));
        if (front.kind == mediarecord::tableKind) {
            TextView* header = viewOf(viewer, "Header");
            front.headerPages = header ? qelTextMapPageCount(header->text) : -1;
            front.headerLines = lineTops(header);
            std::set<int> rows = lineTops(viewOf(viewer, "Tabela"));
            front.firstRowTop = rows.empty() ? -1 : *rows.begin();
        }
    }
    if (auto* caption = dynamic_cast<CaptionDialog*>(form))
        front.captionShown
            = shownText(dynamic_cast<TextView*>(qelControlOf(qelResolve(caption->getProperty("Texto")))));
    if (platform::WindowSystem* system = qelWindowSystem())
        if (auto* headless = dynamic_cast<platform::HeadlessBackend*>(&system->backend()))
            front.clipboardPictures = headless->clipboardImages();
    return front;
}

// The viewer opened on start with {"FullList": true} and the item's name (or, when
// viewerIndex is set, its media id), as links and the history open it; what was in front when
// the window was closed.
std::string viewerName;
int viewerIndex = -1;
Front front;

class ViewerApp : public VelarimApp {
public:
    using VelarimApp::VelarimApp;
    void onStart() override
    {
        VelarimApp::onStart();
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, "FullList", qelTrue);
        if (viewerIndex >= 0)
            qelPut(data, "Index", qelMakeInt(viewerIndex));
        else
            qelPut(data, "Text", qelValue(viewerName.c_str()));
        qelHistoryGoTo("MidiasForm", data);
    }
    int32_t onQuit() override
    {
        front = readFront();
        return VelarimApp::onQuit();
    }
};

void createViewer(const qelValue& commandLine)
{
    velarimRunApplication(new ViewerApp(commandLine));
}

using qel::test::commandOutput;

// The main menu's Mídias button, the home's tiles, the item dialog's picture, the viewer's
// buttons (Próximo, Imprimir, Tocar, Voltar); the print set-up's Enter keeps the proposed file.
const char* const libraryScript = R"(wait 2000
click 320 118
wait 2000
shot home
click 175 118
wait 500
shot dialog
click 330 150
wait 2000
shot foto
click 194 456
wait 1000
shot foto2
click 194 400
wait 300
key Enter
answer 1
wait 500
click 572 456
wait 2000
click 465 118
wait 500
click 330 150
wait 2000
shot bandeira
click 572 456
wait 2000
click 175 250
wait 500
click 330 150
wait 2000
shot video
click 446 400
wait 500
shot playing
wait 5000
shot ended
close
wait 100
key Enter
)";

} // namespace

TEST(MidiasRun, TheLibraryIsBrowsedAPhotoPrintedAndAVideoPlayedToItsEnd)
{
    HeadlessRun run;
    ASSERT_EQ(run.play(libraryScript), 0);
    Shots shots(run.root / "shots");

    // The item dialog shows the first photograph's thumbnail (the macaw's green) beside its caption.
    EXPECT_TRUE(shots.near("dialog", 310, 200, { 40, 96, 56 })) << "thumbnail";
    EXPECT_GT(shots.ink("dialog", 390, 130, 150, 60), 20) << "caption";
    // The photograph, taller than the room, is shown whole, made smaller to fit it from the
    // band's foot (320 x 400 at 249 x 312, from x 195); the next one (Baía de Guanabara,
    // 320 x 200) is centred.
    EXPECT_TRUE(shots.near("foto", 200, 70, { 40, 96, 56 }));
    EXPECT_TRUE(shots.near("foto", 170, 70, { 36, 36, 44 })) << "the ground beside the narrower picture";
    EXPECT_TRUE(shots.near("foto2", 165, 130, { 170, 214, 240 })) << "its sky";
    EXPECT_TRUE(shots.near("foto2", 20, 300, { 36, 36, 44 })) << "the photographs' ground";

    // The printed page: one page, small.
    fs::path pdf = run.root / "user" / "VL98 - Midias.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_LT(fs::file_size(pdf), 2u * 1024 * 1024);
    EXPECT_NE(commandOutput("pdfinfo '" + pdf.string() + "'").find("Pages:           1\n"), std::string::npos);

    // The first flag of its category by name (Afeganistão: its green band), centred below the name.
    EXPECT_TRUE(shots.near("bandeira", 320, 210, { 0, 122, 54 }));
    EXPECT_GT(shots.ink("bandeira", 160, 66, 320, 24), 50) << "the name under the band";

    // The video's still, then Tocar off while it plays, and on again at its end.
    EXPECT_TRUE(shots.near("video", 170, 130, { 60, 20, 80 }));
    EXPECT_FALSE(shots.same("video", "playing", 386, 384, 120, 32)) << "Tocar while playing";
    EXPECT_TRUE(shots.same("video", "ended", 386, 384, 120, 32)) << "Tocar after the end";
    EXPECT_FALSE(shots.same("video", "playing", 512, 384, 120, 32)) << "Parar while playing";
    EXPECT_TRUE(shots.same("video", "ended", 512, 384, 120, 32)) << "Parar off after the end";

    // The movie player made over the run's window layer went with it: kept, it would work on a
    // pump that is gone when the next run of this process (or a test's own player) replaces it.
    EXPECT_EQ(qelMovieStateNow().player, nullptr);
}

TEST(MidiasRun, EveryKindLaysOutOnItsGround)
{
    HeadlessRun run;
    std::string script = "wait 2000\nshot k0\n";
    for (int i = 1; i < 9; ++i)
        script += "click 194 456\nwait 800\nshot k" + std::to_string(i) + "\n";
    script += "close\nwait 100\nkey Enter\n";
    ASSERT_EQ(run.play(script, createKindsTour), 0);
    Shots shots(run.root / "shots");

    // Animation: its still in the frame on the movies' ground.
    EXPECT_TRUE(shots.near("k0", 170, 130, { 176, 208, 236 }));
    EXPECT_TRUE(shots.near("k0", 20, 300, { 20, 36, 48 }));
    // Flag: centred at 170, 138.
    EXPECT_TRUE(shots.near("k1", 320, 238, { 237, 28, 36 }));
    EXPECT_TRUE(shots.near("k1", 175, 143, { 255, 255, 255 }));
    // Chronology: its title, then its lines below it on the panel.
    EXPECT_GT(shots.ink("k2", 40, 92, 560, 56), 50) << "title";
    EXPECT_GT(shots.ink("k2", 40, 148, 546, 228), 200) << "lines";
    // Photograph: 400 x 300 centred at 120, 70 on the dark ground.
    EXPECT_TRUE(shots.near("k3", 285, 225, { 10, 10, 10 }));
    EXPECT_TRUE(shots.near("k3", 20, 300, { 36, 36, 44 }));
    // Sound: the loudspeaker of its ground.
    EXPECT_TRUE(shots.near("k4", 270, 230, { 24, 72, 96 }));
    // Book: its title and its text.
    EXPECT_GT(shots.ink("k5", 40, 92, 560, 56), 50) << "title";
    EXPECT_GT(shots.ink("k5", 40, 148, 546, 228), 200) << "text";
    // Map: scaled into 360 x 280 at 140, 96.
    EXPECT_TRUE(shots.near("k6", 150, 200, { 214, 230, 190 }));
    EXPECT_TRUE(shots.near("k6", 130, 200, { 196, 222, 236 })) << "the maps' ground beside it";
    // Table: 400 wide, centred, below its title and header.
    EXPECT_GT(shots.ink("k7", 40, 92, 560, 100), 100) << "title and header";
    EXPECT_GT(shots.ink("k7", 120, 192, 400, 184), 200) << "rows";
    EXPECT_EQ(shots.ink("k7", 40, 200, 70, 170), 0) << "left of the table, 400 wide at 120";
    // Video: its still.
    EXPECT_TRUE(shots.near("k8", 170, 130, { 60, 20, 80 }));
}

// The viewer's buttons: Copiar (68, 400), Próximo (194, 456), Legenda (320, 456). A name as a
// link gives it, and the history text of the photograph after it.
const char* const guanabara = "ba\xED"
                              "a de guanabara";
const char* const iguacuHistory = "M\xED"
                                  "dias - Foto: Cataratas do Igua\xE7u";

TEST(MidiasRun, AnItemOpenedByNameStepsThroughItsKindAndGivesTheHistoryItsId)
{
    HeadlessRun run;
    viewerName = guanabara;
    viewerIndex = -1;
    ASSERT_EQ(run.play("wait 2000\nclick 194 456\nwait 800\nclick 68 400\nwait 300\nclose\nwait 100\nkey Enter\n",
                  createViewer),
        0);
    // The photographs in name order: Arara-azul-grande, Baía de Guanabara, Cataratas do Iguaçu...
    EXPECT_EQ(front.screen, "MidiasForm");
    EXPECT_EQ(front.item, "Cataratas do Igua\xE7u");
    EXPECT_EQ(front.kind, mediarecord::photoKind);
    EXPECT_EQ(front.position, 2);
    EXPECT_GT(front.browseCount, 3) << "the photographs, not the one item";
    // The history entry names the item by its media id in the full list, with the kind's name.
    EXPECT_TRUE(front.historyFullList);
    EXPECT_GT(front.historyIndex, 0);
    EXPECT_EQ(front.historyText, iguacuHistory);
    // Copiar put the picture on the clipboard: one packed bitmap of the picture's size.
    ASSERT_EQ(front.clipboardPictures.size(), 1u);
    const std::vector<uint8_t>& dib = front.clipboardPictures[0];
    ASSERT_GE(dib.size(), 12u);
    auto field = [&](size_t at) { return int(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | dib[at + 3] << 24); };
    EXPECT_EQ(field(4), front.pictureWidth);
    EXPECT_EQ(std::abs(field(8)), front.pictureHeight);
    EXPECT_GT(front.pictureWidth, 0);

    // The history's value opens the same item again; Legenda shows its caption.
    int id = front.historyIndex;
    HeadlessRun again;
    viewerIndex = id;
    ASSERT_EQ(again.play("wait 2000\nclick 320 456\nwait 300\nclose\nwait 100\nkey Enter\n", createViewer), 0);
    EXPECT_EQ(front.screen, "CaptionDialog");
    EXPECT_NE(front.captionShown.find("Quedas do rio Igua\xE7u"), std::string::npos) << front.captionShown;
    viewerIndex = -1;
}

TEST(MidiasRun, AnInfographicItemOpensItsPage)
{
    HeadlessRun run;
    viewerName = "o ciclo da \xE1gua";
    viewerIndex = -1;
    ASSERT_EQ(run.play("wait 2000\nclose\nwait 100\nkey Enter\n", createViewer), 0);
    EXPECT_EQ(front.screen, "in0007");
}

TEST(MidiasRun, ATablesHeadingIsOneRowRightAboveItsRows)
{
    const char* const tables[] = { "copas do mundo do brasil", "maiores cidades do brasil, 1996",
        "maiores rios do mundo", "planetas do sistema solar" };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        HeadlessRun run;
        viewerName = table;
        viewerIndex = -1;
        ASSERT_EQ(run.play("wait 2000\nclose\nwait 100\nkey Enter\n", createViewer), 0);
        ASSERT_EQ(front.kind, mediarecord::tableKind);
        // The whole heading on one line, and the rows from the next line on: no empty row between.
        EXPECT_EQ(front.headerPages, 1);
        ASSERT_EQ(front.headerLines.size(), 1u);
        int top = *front.headerLines.begin();
        EXPECT_GT(front.firstRowTop, top);
        EXPECT_LE(front.firstRowTop - top, 24) << "the first row a line below the heading";
    }
}

// The preferences ask for the intro and for full-screen videos ("Mostrar a abertura ao iniciar",
// "Vídeos em tela cheia", then OK); the next start plays the intro, a key ends it, and a video of
// the library played from the main menu fills the window, as chosen.
TEST(MidiasRun, AVideoAfterTheIntroPlaysFullScreenAsChosen)
{
    HeadlessRun run;
    ASSERT_EQ(run.play("wait 1500\nclick 412 452\nwait 300\nclick 440 388\nwait 300\nclick 200 162\nclick 200 192\n"
                       "wait 100\nclick 240 344\nwait 300\nclose\nwait 100\nkey Enter\n"),
        0);

    qelResetMovieState();
    auto* movies = new qeltest::FakePlayer;
    qelSetMoviePlayer(std::unique_ptr<qeltest::FakePlayer>(movies));
    int status = run.play("wait 2000\nkey Escape\nwait 2000\nclick 320 118\nwait 2000\nclick 175 250\nwait 500\n"
                          "click 330 150\nwait 2000\nclick 446 400\nwait 500\nclose\nwait 100\nkey Enter\n");
    std::vector<std::string> calls = movies->calls;
    qelSetMoviePlayer(nullptr);
    ASSERT_EQ(status, 0);

    // The intro's movie first, then the video (its still, then its play); the last place is the
    // rectangle it plays in.
    std::vector<std::string> opened, placed;
    for (const std::string& call : calls) {
        if (call.starts_with("open "))
            opened.push_back(call);
        if (call.starts_with("place "))
            placed.push_back(call.substr(call.find(' ', 6) + 1));
    }
    ASSERT_GE(opened.size(), 2u);
    EXPECT_NE(opened.front().find("abertura"), std::string::npos) << opened.front();
    EXPECT_EQ(opened.back().find("abertura"), std::string::npos) << opened.back();
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed.back(), "0 0 640 480") << "the video fills the window";
}
