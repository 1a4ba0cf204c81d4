#include "Harness.h"

#include "platform/sys/LocalTime.h"

#include <cstdio>

using namespace platform;
using namespace platform::testing;

namespace {

// A procedure that shows a message box on every key-down and records the answers.
struct BoxApp {
    Harness h;
    std::vector<int> answers;
    uint32_t type = MB_YESNO;
    enum { Close, Ask, Ignore } onClose = Close; // Ask: stays open unless the answer is Yes
    bool noticeFirst = false; // a notice before each box, as a damaged file told at a start

    explicit BoxApp(HeadlessBackend::Options options = Harness::quiet())
        : h(options)
    {
        h.onMessage = [this](const Message& m) -> int64_t {
            if (m.id == WM_KEYDOWN && noticeFirst)
                answers.push_back(h.system.messageBox("Damaged", "Velarim", MB_OK | MB_NOTICE));
            if (m.id == WM_KEYDOWN)
                answers.push_back(h.system.messageBox("Save \"a\xE7\xE3o\"?", "Velarim", type));
            if (m.id == WM_CLOSE) {
                if (onClose == Ignore || (onClose == Ask && h.system.messageBox("Quit?", "Velarim", MB_YESNO) != IDYES))
                    return 0;
                h.window().destroy();
                h.pump().postQuit(0);
            }
            if (m.id == WM_PAINT)
                h.window().validate(nullptr);
            return 0;
        };
        h.open();
    }
};

} // namespace

TEST(Headless, ScriptedAnswersAndTheCloseAtTheEnd)
{
    BoxApp app;
    app.h.headless->setScript(scriptOf("key A\nanswer 7\nwait 100\nkey B\nanswer 6"));
    uint32_t start = app.h.pump().now();
    EXPECT_EQ(app.h.run(), 0);
    EXPECT_EQ(app.answers, (std::vector<int> { IDNO, IDYES }));
    const auto& boxes = app.h.headless->messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Save \"a\xE7\xE3o\"?");
    EXPECT_EQ(boxes[0].caption, "Velarim");
    EXPECT_EQ(boxes[1].answer, IDYES);
    EXPECT_TRUE(app.h.headless->scriptFinished());
    EXPECT_EQ(app.h.only({ WM_CLOSE }).size(), 1u); // the end of the script closed the window
    EXPECT_EQ(app.h.only({ WM_KEYDOWN })[1].time - start, 100u); // the wait took virtual time
}

TEST(Headless, AFedScriptIsAskedForALineAtATimeAndPlaysAsTheSameFileWould)
{
    // The driver's lines, read only as the run asks: a box's answer right after the key that
    // raised it, a listing and bad lines between actions (told, on a line of their own, and asked
    // for again, as a driver sends its next line only when asked), and the feed's end as the
    // script's.
    using namespace std::string_literals;
    std::string input = "key A\nanswer 7\ncontrols\nbogus\ncl\0ose\nwait 100\nkey B\nanswer 6\n"s;
    std::FILE* in = fmemopen(input.data(), input.size(), "r");
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(in && out);
    BoxApp app;
    app.h.headless->setScriptFeed(in, out);
    app.h.headless->setOfferLister([] {
        return ScreenOffer { "Main\xE9", "MainForm", false, 0, 0, 640, 480, { { "Button", "Sair", 10, 20, 30, 40 } } };
    });
    uint32_t start = app.h.pump().now();
    EXPECT_EQ(app.h.run(), 0);
    EXPECT_EQ(app.answers, (std::vector<int> { IDNO, IDYES }));
    EXPECT_EQ(app.h.only({ WM_CLOSE }).size(), 1u);
    EXPECT_EQ(app.h.only({ WM_KEYDOWN })[1].time - start, 100u);
    std::string said(4096, '\0');
    std::rewind(out);
    said.resize(std::fread(said.data(), 1, said.size(), out));
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(said,
        "@ready 0\n"
        "@box 4 Velarim\tSave \"a\xC3\xA7\xC3\xA3o\"?\n"
        "@ready 0\n"
        "@form Main\xC3\xA9\tMainForm\tform\t0 0 640 480\n"
        "@control Button\tSair\t10 20 30 40\n"
        "@end\n"
        "@error unknown action \"bogus\"\n"
        "@ready 0\n"
        "@error unknown action \"cl\\x00ose\"\n"
        "@ready 0\n"
        "@ready 100\n"
        "@box 4 Velarim\tSave \"a\xC3\xA7\xC3\xA3o\"?\n"
        "@ready 100\n");
}

TEST(Headless, ANoticeIsTakenAsReadAndLeavesTheScriptsAnswerToTheNextBox)
{
    BoxApp app;
    app.noticeFirst = true;
    app.h.headless->setScript(scriptOf("key A\nanswer 6\nkey B\nanswer 7"));
    EXPECT_EQ(app.h.run(), 0);
    EXPECT_EQ(app.answers, (std::vector<int> { IDOK, IDYES, IDOK, IDNO }));
    const auto& boxes = app.h.headless->messageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "Damaged");
    EXPECT_EQ(boxes[0].answer, IDOK);
    EXPECT_EQ(boxes[1].answer, IDYES);
    EXPECT_TRUE(app.h.headless->scriptFinished());
}

TEST(Headless, AFedRunTellsItsDriverEveryNoticeWhichTakesItsOkAndLeavesOtherLines)
{
    // The first notice answered by its OK; the second met by an answer meant for the box after
    // it, which stays for that box as it would in a script file.
    std::string input = "key A\nanswer 1\nanswer 6\nkey B\nanswer 7\n";
    std::FILE* in = fmemopen(input.data(), input.size(), "r");
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(in && out);
    BoxApp app;
    app.noticeFirst = true;
    app.h.headless->setScriptFeed(in, out);
    EXPECT_EQ(app.h.run(), 0);
    EXPECT_EQ(app.answers, (std::vector<int> { IDOK, IDYES, IDOK, IDNO }));
    std::string said(4096, '\0');
    std::rewind(out);
    said.resize(std::fread(said.data(), 1, said.size(), out));
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(said,
        "@ready 0\n"
        "@box 2147483648 Velarim\tDamaged\n"
        "@box 4 Velarim\tSave \"a\xC3\xA7\xC3\xA3o\"?\n"
        "@ready 0\n"
        "@box 2147483648 Velarim\tDamaged\n"
        "@ready 0\n");
}

TEST(Headless, RunsThatCannotGoOnStop)
{
    struct Case {
        const char* script;
        uint32_t type;
        decltype(BoxApp::onClose) onClose;
        const char* why;
    } cases[] = {
        { "key A", MB_OK, BoxApp::Close,
            "a message box has no scripted answer: \"Save \"a\xC3\xA7\xC3\xA3o\"?\" (OK)" },
        { "key A\nanswer 6", MB_OKCANCEL, BoxApp::Close, "line 2: answer 6 is not a button of the message box" },
        { "answer 1", MB_OK, BoxApp::Close, "line 1: answer 1 was never taken: no message box appeared" },
        // The closing at the end of the script asks, and nothing answers.
        { "close\nanswer 7", MB_OK, BoxApp::Ask, "a message box has no scripted answer: \"Quit?\" (Yes, No)" },
        { "", MB_OK, BoxApp::Ignore, "the program waits for input after the script ended" },
    };
    for (const auto& c : cases) {
        BoxApp app;
        app.type = c.type;
        app.onClose = c.onClose;
        app.h.headless->setScript(scriptOf(c.script));
        try {
            app.h.run();
            ADD_FAILURE() << c.script << ": the run ended";
        } catch (const HeadlessStuck& stuck) {
            EXPECT_TRUE(std::string(stuck.what()).starts_with(c.why)) << c.script << " -> " << stuck.what();
        }
    }
}

TEST(Headless, ALongRunKeepsTheLatestCursorsAndPresentationsAndLetsThePlayedLinesGo)
{
    // A run fed for hours changes the cursor and the screen again and again: a reader finds the
    // latest of each, and how many there were, while the run keeps no more of them.
    Harness h;
    h.open(64, 48);
    const size_t cursorsBefore = h.headless->cursorChangeCount();
    const size_t presentedBefore = h.headless->presentationCount();
    const int changes = 3 * int(HeadlessBackend::recentLimit) + 7;
    gfx::Rect last;
    for (int i = 0; i < changes; ++i) {
        h.system.setCursor(i % 2 ? IDC_WAIT : IDC_ARROW);
        last = gfx::Rect::fromSize(i % 64, i % 48, 1, 1);
        h.window().front().fill(last, uint32_t(i));
        h.window().frontChanged(last);
        h.window().flush();
    }
    EXPECT_EQ(h.headless->cursorChangeCount() - cursorsBefore, size_t(changes));
    ASSERT_EQ(h.headless->cursorChanges().size(), HeadlessBackend::recentLimit);
    EXPECT_EQ(h.headless->cursorChanges().back().standardId, uint32_t((changes - 1) % 2 ? IDC_WAIT : IDC_ARROW));
    EXPECT_NE(h.headless->cursorChanges()[0].standardId, h.headless->cursorChanges()[1].standardId);
    EXPECT_EQ(h.headless->presentationCount() - presentedBefore, size_t(changes));
    ASSERT_EQ(h.headless->presentations().size(), HeadlessBackend::recentLimit);
    EXPECT_EQ(h.headless->presentations().back(), last);

    // The lines played are let go, and a line is still named by its place in the whole feed.
    std::string input;
    for (int i = 0; i < changes; ++i)
        input += i % 2 ? "move 10 10\n" : "move 20 20\n";
    input += "key A\nanswer 1\n";
    std::FILE* in = fmemopen(input.data(), input.size(), "r");
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(in && out);
    BoxApp app;
    app.h.headless->setScriptFeed(in, out);
    try {
        app.h.run();
        ADD_FAILURE() << "the run ended";
    } catch (const HeadlessStuck& stuck) {
        std::string why = "line " + std::to_string(changes + 2) + ": answer 1 is not a button of the message box";
        EXPECT_TRUE(std::string(stuck.what()).starts_with(why)) << stuck.what();
    }
    std::fclose(in);
    std::fclose(out);
}

TEST(Headless, AProgramThatOutlivesItsCloseIsStopped)
{
    // A program that ignores the close and ticks on stops after the quiet limit.
    HeadlessBackend::Options options = Harness::quiet();
    options.quietLimitMs = 5000;
    Harness h(options);
    h.headless->setScript(scriptOf("wait 10"));
    h.onMessage = [&](const Message& m) -> int64_t {
        if (m.id == WM_PAINT)
            h.window().validate(nullptr);
        return 0;
    };
    h.pump().setTimer(h.open(), 1, 250);
    EXPECT_THROW(h.run(), HeadlessStuck);
    EXPECT_GE(h.pump().now(), 5000u);
    EXPECT_LE(h.pump().now(), 5300u);
}

TEST(HeadlessDeathTest, StuckRunsExitWithStatusThree)
{
    EXPECT_EXIT(
        {
            HeadlessBackend::Options options;
            Harness h(options);
            h.headless->setScript(scriptOf("answer 1"));
            h.open();
            h.run();
        },
        ::testing::ExitedWithCode(3), "answer 1 was never taken");
}

TEST(Headless, BusyPollingSeesTimePassAndRaiseRequestsAreCounted)
{
    Harness h;
    h.open();
    uint32_t start = h.pump().now();
    Message m;
    // A loop that only polls, as a wait-free loop in the program might.
    int polls = 0;
    while (h.pump().now() - start < 50) {
        if (h.pump().peek(m))
            h.pump().dispatch(m);
        ASSERT_LT(++polls, 1000);
    }
    h.headless->requestRaise();
    h.headless->requestRaise();
    h.pump().peek(m);
    EXPECT_EQ(h.headless->raiseCount(), 2);
}

TEST(Headless, TheScriptSetsTheCalendarClock)
{
    BoxApp app;
    // The leading date holds from the start; a later one when it is reached; waits move it on.
    app.h.headless->setScript(scriptOf("date 1998-05-05 10:00\nwait 60000\nkey A\nanswer 6\ndate 2000-12-31\nkey B\nanswer 6"));
    auto start = localTime(currentTimeSeconds());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->yearDay, 124);
    EXPECT_EQ(start->hour * 60 + start->minute, 10 * 60);
    std::vector<int> days;
    app.h.onMessage = [&, inner = app.h.onMessage](const Message& m) -> int64_t {
        if (m.id == WM_KEYDOWN) {
            auto now = localTime(currentTimeSeconds());
            days.push_back(now->year * 1000 + now->yearDay);
        }
        return inner(m);
    };
    EXPECT_EQ(app.h.run(), 0);
    EXPECT_EQ(days, (std::vector<int> { 1998124, 2000365 }));
    auto later = localTime(currentTimeSeconds());
    setCalendarClock(std::nullopt);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->year, 2000);
}
