// The message box the back ends draw into the window: its buttons and answers for each button
// set, its place inside a 640 x 480 window for a short and a long text, its look drawn over
// the window's picture, the window's input that answers it, and the headless back end's record
// of the box as it showed.

#include "Harness.h"

#include "platform/gfx/Color.h"
#include "platform/window/DrawnMessageBox.h"
#include "platform/text/FontProvider.h"
#include "platform/text/TextDraw.h"
#include "platform/window/Keys.h"
#include "platform/gfx/Png.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::testing;

namespace {

constexpr gfx::Size window { 640, 480 };
constexpr uint32_t ground = 0x336699;
// The look's colours as the window's pixels hold them (0xRRGGBB).
constexpr uint32_t frameInk = 0x282830;
constexpr uint32_t panel = 0xF6F4EE;
constexpr uint32_t face = 0xD4D0C8;
constexpr uint32_t pressedFace = 0xB8B4AC;

gfx::Point centreOf(const gfx::Rect& r)
{
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

} // namespace

TEST(DrawnMessageBox, EachButtonSetAnswersAsTheSystemsBoxes)
{
    struct Case {
        uint32_t type;
        std::vector<int> answers;
        std::optional<int> escape;
    };
    const Case cases[] = {
        { MB_OK, { IDOK }, IDOK },
        { MB_OKCANCEL, { IDOK, IDCANCEL }, IDCANCEL },
        { MB_YESNO, { IDYES, IDNO }, std::nullopt },
        { MB_YESNOCANCEL, { IDYES, IDNO, IDCANCEL }, IDCANCEL },
        // The icon bits choose no buttons.
        { MB_OKCANCEL | MB_ICONEXCLAMATION, { IDOK, IDCANCEL }, IDCANCEL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DrawnMessageBox box("Documento gravado", "Velarim 98", c.type, window);
        EXPECT_EQ(box.answers(), c.answers);
        EXPECT_EQ(box.enterAnswer(), c.answers.front());
        EXPECT_EQ(box.escapeAnswer(), c.escape);
        ASSERT_EQ(box.buttons().size(), c.answers.size());
        for (size_t i = 0; i < c.answers.size(); ++i) {
            gfx::Point p = centreOf(box.buttons()[i]);
            EXPECT_EQ(box.answerAt(p.x, p.y), c.answers[i]);
        }
        EXPECT_EQ(box.answerAt(box.bounds().left + 2, box.bounds().top + 2), std::nullopt) << "the band";
    }
}

TEST(DrawnMessageBox, ShortAndLongTextsStayInsideTheWindow)
{
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "A pesquisa n\xE3o encontrou nenhum registro. ";
    DrawnMessageBox little("Data Inv\xE1lida!!!", "Velarim 98", MB_OK, window);
    DrawnMessageBox big(longText, "Velarim 98", MB_YESNOCANCEL, window);
    for (const DrawnMessageBox* box : { &little, &big }) {
        gfx::Rect r = box->bounds();
        EXPECT_GT(r.left, 0);
        EXPECT_GT(r.top, 0);
        EXPECT_LT(r.right, window.width);
        EXPECT_LT(r.bottom, window.height);
        // Centred.
        EXPECT_LE(std::abs(r.left - (window.width - r.right)), 1);
        for (const gfx::Rect& button : box->buttons())
            EXPECT_EQ(button.intersected(r), button) << "a button inside the box";
    }
    EXPECT_GT(big.bounds().height(), little.bounds().height() + 60) << "the long text runs over lines";
    EXPECT_GT(big.bounds().width(), little.bounds().width());
}

// Whatever the text's length, its lines fit the box, and the box the screen: a long sentence
// wraps at its blanks, a path longer than a line breaks between its characters, and a text of
// more lines than the screen holds shows the first ones, the last of them ending in "...". The
// system's box is given the text as this one shows it.
TEST(DrawnMessageBox, ItsTextWrapsToTheBoxAndTheBoxFitsTheScreenWhateverItsLength)
{
    std::string sentence = "N\xE3o foi poss\xEDvel iniciar:";
    for (int i = 0; i < 12; ++i)
        sentence += " a pasta do conte\xFA" "do n\xE3o tem o arquivo VL98.ini.";
    std::string path = "Cannot instantiate movie: ";
    for (int i = 0; i < 30; ++i)
        path += "/pasta-" + std::to_string(i);
    std::string lines;
    for (int i = 0; i < 300; ++i)
        lines += "linha " + std::to_string(i) + "\n";
    // The look's text face, which measures the lines.
    text::FontSpec face { .face = "Arial", .height = -16 };
    std::shared_ptr<const gfx::Font> font = text::makeSystemFontProvider()->createFont(face);
    auto withoutBreaks = [](std::string text) {
        std::erase(text, '\n');
        std::erase(text, ' ');
        return text;
    };
    for (gfx::Size screen : { gfx::Size { 640, 480 }, gfx::Size { 800, 600 } }) {
        for (const std::string* text : { &sentence, &path, &lines }) {
            SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height) + ": " + text->substr(0, 20));
            DrawnMessageBox box(*text, "Velarim 98", MB_OK, screen);
            gfx::Rect r = box.bounds();
            EXPECT_GT(r.left, 0);
            EXPECT_GT(r.top, 0);
            EXPECT_LT(r.right, screen.width);
            EXPECT_LT(r.bottom, screen.height);
            std::string shown = box.shownText();
            std::vector<std::string> shownLines;
            for (size_t start = 0; start <= shown.size();) {
                size_t end = std::min(shown.find('\n', start), shown.size());
                shownLines.push_back(shown.substr(start, end - start));
                start = end + 1;
            }
            EXPECT_GT(shownLines.size(), 3u);
            for (const std::string& line : shownLines)
                EXPECT_LE(text::textExtent(*font, line).width, r.width() - 2 * 16) << line;
            if (text != &lines) {
                EXPECT_EQ(withoutBreaks(shown), withoutBreaks(*text)) << "the whole text";
                continue;
            }
            ASSERT_GE(shown.size(), 3u);
            EXPECT_EQ(shown.substr(shown.size() - 3), "...");
            EXPECT_LT(shownLines.size(), 30u);
            EXPECT_EQ(text->rfind(shown.substr(0, shown.rfind('\n')), 0), 0u) << "the first lines";
        }
    }
}

TEST(DrawnMessageBox, ItTellsWhetherItShowsItsWholeText)
{
    std::string manyLines;
    for (int i = 0; i < 40; ++i)
        manyLines += "A pesquisa n\xE3o encontrou nenhum registro.\n";
    struct Case {
        const char* what;
        std::string text;
        bool whole;
    } cases[] = {
        { "a line", "Documento gravado", true },
        { "lines that wrap", std::string(12, ' ') + "A pesquisa n\xE3o encontrou nenhum registro. Tente outros crit\xE9rios de busca.", true },
        // A word wider than a line is broken where the line ends.
        { "a word wider than a line", "/home/leitor/" + std::string(90, 'x') + "/Agenda.DTT", true },
        { "more lines than the window holds", manyLines, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawnMessageBox(c.text, "Velarim 98", MB_OK, window).showsWholeText(), c.whole) << c.what;
}

TEST(DrawnMessageBox, ItIsDrawnInTheLookOverTheWindowsPicture)
{
    gfx::Surface screen(window.width, window.height, ground);
    DrawnMessageBox box("Documento gravado", "Velarim 98", MB_OKCANCEL, window);
    box.drawOn(screen, 1);
    gfx::Rect r = box.bounds();
    EXPECT_EQ(screen.pixel(r.left, r.top + 40) & 0xFFFFFF, frameInk) << "the frame";
    EXPECT_EQ(screen.pixel(r.left + 4, r.top + 4) & 0xFFFFFF, frameInk) << "the caption's band";
    EXPECT_EQ(screen.pixel(r.left + 4, r.top + 40) & 0xFFFFFF, panel) << "the panel";
    gfx::Rect ok = box.buttons()[0];
    gfx::Rect cancel = box.buttons()[1];
    EXPECT_EQ(screen.pixel(ok.left + 4, ok.top + 4) & 0xFFFFFF, face) << "a raised button";
    EXPECT_EQ(screen.pixel(cancel.left + 4, cancel.top + 4) & 0xFFFFFF, pressedFace) << "the pressed one";
    // Ink of the labels inside each button.
    for (const gfx::Rect& b : box.buttons()) {
        int ink = 0;
        for (int y = b.top + 4; y < b.bottom - 4; ++y)
            for (int x = b.left + 4; x < b.right - 4; ++x)
                ink += (screen.pixel(x, y) & 0xFFFFFF) == 0;
        EXPECT_GT(ink, 10);
    }
    // The window's picture around the box is untouched.
    EXPECT_EQ(screen.pixel(r.left - 1, r.top) & 0xFFFFFF, ground);
    EXPECT_EQ(screen.pixel(r.right, r.bottom - 1) & 0xFFFFFF, ground);
    EXPECT_EQ(screen.pixel(0, 0) & 0xFFFFFF, ground);
}

// Options of a harness whose records keep each box's picture.
HeadlessBackend::Options keepingBoxPictures()
{
    HeadlessBackend::Options options = Harness::quiet();
    options.boxPictures = true;
    return options;
}

TEST(DrawnMessageBox, TheHeadlessBackEndRecordsTheBoxAsItShowed)
{
    Harness h(keepingBoxPictures());
    h.headless->setScript(scriptOf("answer 2"));
    h.open(window.width, window.height);
    EXPECT_EQ(h.system.messageBox("Documento gravado", "Velarim 98", MB_OKCANCEL), IDCANCEL);
    const auto& boxes = h.headless->messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const auto& record = boxes[0];
    EXPECT_EQ(record.answer, IDCANCEL);
    EXPECT_EQ(record.bounds, DrawnMessageBox("Documento gravado", "Velarim 98", MB_OKCANCEL, window).bounds());
    ASSERT_EQ(record.picture.width(), window.width);
    ASSERT_EQ(record.picture.height(), window.height);
    gfx::Rect r = record.bounds;
    EXPECT_EQ(record.picture.pixel(r.left + 4, r.top + 40) & 0xFFFFFF, panel);
    EXPECT_EQ(record.picture.pixel(5, 5), h.headless->shown().pixel(5, 5)) << "the window's picture around it";
    // What the window shows after the answer has no box.
    EXPECT_NE(h.headless->shown().pixel(r.left + 4, r.top + 40) & 0xFFFFFF, panel);
}

TEST(DrawnMessageBox, ABoxsPictureIsWrittenAsItsShotAndKeptOnlyWhenAsked)
{
    // A run of many boxes keeps none of their pictures: with shots asked for, each is written
    // (box-1.png) as the picture a record that keeps it holds; without, none is made.
    TempFolder shots("velarim-box-shots");
    gfx::Surface kept;
    struct Case {
        const char* what;
        bool shotsWritten;
        bool picturesKept;
    } cases[] = { { "kept", false, true }, { "written", true, false }, { "neither", false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessBackend::Options options = Harness::quiet();
        std::filesystem::create_directories(shots / c.what);
        options.screensFolder = (shots / c.what).string();
        options.boxShots = c.shotsWritten;
        options.boxPictures = c.picturesKept;
        Harness h(options);
        h.headless->setScript(scriptOf("answer 1"));
        h.open(window.width, window.height);
        h.window().update();
        EXPECT_EQ(h.system.messageBox("Documento gravado", "Velarim 98", MB_OKCANCEL), IDOK);
        const auto& record = h.headless->messageBoxes().back();
        EXPECT_EQ(record.answer, IDOK);
        EXPECT_EQ(record.bounds, DrawnMessageBox("Documento gravado", "Velarim 98", MB_OKCANCEL, window).bounds());
        EXPECT_EQ(record.picture.isEmpty(), !c.picturesKept);
        if (c.picturesKept)
            kept = record.picture;
        EXPECT_EQ(std::filesystem::exists(shots / c.what / "box-1.png"), c.shotsWritten);
    }
    ASSERT_FALSE(kept.isEmpty());
    std::optional<gfx::Surface> written = gfx::readPng((shots / "written" / "box-1.png").string());
    ASSERT_TRUE(written);
    ASSERT_EQ(written->width(), kept.width());
    ASSERT_EQ(written->height(), kept.height());
    int differ = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            differ += (written->pixel(x, y) & 0xFFFFFF) != (kept.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0) << "the shot is the box as it showed";
}

TEST(DrawnMessageBox, ItIsDrawnOverTheScreenAsRepaintedNotAStaleOne)
{
    // A dialog just closed leaves the screen under it to repaint, or drawn but not yet shown;
    // either way the box goes over the screen as it is now, not over the closed dialog.
    constexpr uint32_t dialogInk = 0xC0C0C0;
    constexpr uint32_t screenInk = 0x804020;
    const gfx::Rect underDialog { 20, 20, 180, 140 };
    struct Case {
        const char* what;
        void (*leave)(Harness&, const gfx::Rect&);
    };
    const Case cases[] = {
        { "left to repaint",
            [](Harness& h, const gfx::Rect& r) {
                h.fill = screenInk;
                h.window().invalidate(&r, false);
            } },
        { "drawn, not yet shown",
            [](Harness& h, const gfx::Rect& r) {
                h.window().front().fill(r, screenInk);
                h.window().frontChanged(r);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(keepingBoxPictures());
        h.headless->setScript(scriptOf("answer 1"));
        h.open(window.width, window.height);
        h.window().update();
        h.window().front().fill(underDialog, dialogInk);
        h.window().frontChanged(underDialog);
        h.window().flush();
        ASSERT_EQ(h.headless->shown().pixel(30, 30) & 0xFFFFFF, dialogInk) << "the dialog shows";
        c.leave(h, underDialog);
        EXPECT_EQ(h.system.messageBox("O documento foi gravado", "Velarim 98", MB_OK), IDOK);
        const auto& record = h.headless->messageBoxes().back();
        ASSERT_FALSE(record.bounds.contains(30, 30));
        EXPECT_EQ(record.picture.pixel(30, 30) & 0xFFFFFF, screenInk) << "the screen where the dialog was";
        EXPECT_EQ(h.headless->shown().pixel(30, 30) & 0xFFFFFF, screenInk) << "and after the box";
    }
}

TEST(DrawnMessageBox, TheWindowsInputAnswersIt)
{
    DrawnMessageBox box("Substituir a pesquisa?", "Velarim 98", MB_YESNOCANCEL, window);
    auto input = [](InputKind kind, int x = 0, int y = 0, uint8_t vk = 0, MouseButton button = MouseButton::Left) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.vk = vk;
        e.button = button;
        return e;
    };
    gfx::Point no = centreOf(box.buttons()[1]);
    gfx::Point cancel = centreOf(box.buttons()[2]);
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        std::optional<int> answer;
    };
    const Case cases[] = {
        { "Enter", { input(InputKind::KeyDown, 0, 0, VK_RETURN) }, IDYES },
        { "Escape", { input(InputKind::KeyDown, 0, 0, VK_ESCAPE) }, IDCANCEL },
        { "a click on N\xE3o", { input(InputKind::ButtonDown, no.x, no.y), input(InputKind::ButtonUp, no.x, no.y) }, IDNO },
        { "a press on N\xE3o let go on Cancelar",
            { input(InputKind::ButtonDown, no.x, no.y), input(InputKind::ButtonUp, cancel.x, cancel.y) }, std::nullopt },
        { "the right button",
            { input(InputKind::ButtonDown, no.x, no.y, 0, MouseButton::Right),
                input(InputKind::ButtonUp, no.x, no.y, 0, MouseButton::Right) },
            std::nullopt },
        { "typing and moving", { input(InputKind::Text), input(InputKind::MouseMove, no.x, no.y) }, std::nullopt },
        { "the window's closing", { input(InputKind::Close) }, IDCANCEL },
    };
    for (const Case& c : cases) {
        int pressed = -1;
        std::optional<int> answer;
        for (const InputEvent& e : c.events)
            if (!answer)
                answer = box.take(e, pressed);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(pressed, -1) << c.what << ": no button left held";
    }
    // Sim/Não has no answer for Escape; closing the window answers -1, which the window system
    // turns into Não.
    DrawnMessageBox yesNo("Sair?", "Velarim 98", MB_YESNO, window);
    int pressed = -1;
    EXPECT_EQ(yesNo.take(input(InputKind::KeyDown, 0, 0, VK_ESCAPE), pressed), std::nullopt);
    EXPECT_EQ(yesNo.take(input(InputKind::Close), pressed), -1);
    // A button held down is the one drawn sunken.
    yesNo.take(input(InputKind::ButtonDown, centreOf(yesNo.buttons()[1]).x, centreOf(yesNo.buttons()[1]).y), pressed);
    EXPECT_EQ(pressed, 1);
}
