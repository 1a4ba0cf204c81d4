#include "platform/window/Script.h"
#include "platform/window/Keys.h"
#include "platform/sys/LocalTime.h"

#include <gtest/gtest.h>
#include <variant>

using namespace platform;
using Kind = ScriptAction::Kind;

TEST(Script, ReadsEveryAction)
{
    auto parsed = Script::parse("\xEF\xBB\xBF# a comment line\r\n"
                                "wait 250\r\n"
                                "\r\n"
                                "move 10 -20   # trailing comment\n"
                                "down 1 2\n"
                                "up 3 4\n"
                                "click 5 6\n"
                                "dblclick 7 8\n"
                                "key alt+F4\n"
                                "key Ctrl+Shift+a\n"
                                "key pageup\n"
                                "text \"S\xC3\xA3o # \\\"x\\\" \xE2\x82\xAC\\\\\"\n"
                                "answer 7\n"
                                "shot main-screen_1.v2\n"
                                "close");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message;
    const auto& a = std::get<Script>(parsed).actions();
    ASSERT_EQ(a.size(), 13u);
    EXPECT_EQ(a[0].kind, Kind::Wait);
    EXPECT_EQ(a[0].milliseconds, 250u);
    EXPECT_EQ(a[0].line, 2);
    EXPECT_EQ(a[1].kind, Kind::Move);
    EXPECT_EQ(a[1].line, 4);
    EXPECT_EQ(a[1].y, -20);
    EXPECT_EQ(a[4].kind, Kind::Click);
    EXPECT_EQ(a[5].kind, Kind::DoubleClick);
    EXPECT_EQ(a[5].x, 7);
    EXPECT_EQ(a[6].vk, VK_F1 + 3);
    EXPECT_TRUE(a[6].alt);
    EXPECT_FALSE(a[6].control);
    EXPECT_EQ(a[7].vk, 'A');
    EXPECT_TRUE(a[7].control && a[7].shift && !a[7].alt);
    EXPECT_EQ(a[8].vk, VK_PRIOR);
    EXPECT_EQ(a[9].text, "S\xC3\xA3o # \"x\" \xE2\x82\xAC\\"); // as typed, and '#' inside quotes is text
    EXPECT_EQ(a[10].answer, 7);
    EXPECT_EQ(a[11].text, "main-screen_1.v2");
    EXPECT_EQ(a[12].kind, Kind::Close);
}

TEST(Script, ReportsTheFirstBadLine)
{
    using namespace std::string_view_literals;
    struct Case {
        std::string_view line;
        const char* message;
    } cases[] = {
        { "jump 1 2", "unknown action \"jump\"" },
        // The words a message names are shown whole, their control bytes escaped.
        { "cl\0ose"sv, "unknown action \"cl\\x00ose\"" },
        { "cl\\x00ose", "unknown action \"cl\\\\x00ose\"" },
        { "key ctrl\x01+A", "unknown modifier \"ctrl\\x01\"" },
        { "key F\x7F", "unknown key \"F\\x7F\"" },
        { "date 1998-02-\r9", "date 1998-02-\\x0D9 is no calendar date" },
        { "wait", "wait expects milliseconds" },
        { "wait -5", "wait expects milliseconds" },
        { "wait 86400001", "wait expects milliseconds" },
        { "move 1", "move expects two whole numbers" },
        { "click 1 2.5", "click expects two whole numbers" },
        { "down 40000 1", "down coordinates must lie between" },
        { "key", "unknown key \"\"" },
        { "key F13", "unknown key \"F13\"" },
        { "key F0", "unknown key \"F0\"" },
        { "key meta+A", "unknown modifier \"meta\"" },
        { "key A B", "unexpected text after key" },
        { "text abc", "text expects a quoted string" },
        { "text \"abc", "text has no closing quote" },
        { "text \"\\n\"", "text knows only the escapes" },
        { "text \"\xC3\"", "text is not valid UTF-8" },
        // A control byte inside the quotes would be typed as its key; it is named, not played.
        { "text \"abc\x1Bxyz\"", "text has the control byte \\x1B" },
        { "text \"a\0b\""sv, "text has the control byte \\x00" },
        { "text \"a\tb\"", "text has the control byte \\x09" },
        { "text \"\x7F\"", "text has the control byte \\x7F" },
        { "answer 3", "answer expects 1 (OK), 2 (Cancel), 6 (Yes) or 7 (No)" },
        { "shot ../escape", "shot expects a file name" },
        { "shot a/b", "shot expects a file name" },
        { "shot", "shot expects a file name" },
        { "close now", "unexpected text after close" },
        { "date 1998-5-05", "date expects YYYY-MM-DD" },
        { "date 1998-02-29", "date 1998-02-29 is no calendar date" },
        { "date 1998-13-01", "date 1998-13-01 is no calendar date" },
        { "date 1998-05-05 9:30", "date expects the time as HH:MM" },
        { "date 1998-05-05 24:00", "date 1998-05-05 is no calendar date" },
        { "wheel 1 2", "wheel expects the notches" },
        { "wheel 1 2 0", "wheel expects the notches" },
        { "wheel 1 2 101", "wheel expects the notches" },
        { "wheel 1", "wheel expects two whole numbers" },
    };
    for (const auto& c : cases) {
        auto parsed = Script::parse(std::string("wait 1\n# ok\n") + std::string(c.line) + "\nclose\n");
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.line;
        const auto& error = std::get<ScriptError>(parsed);
        EXPECT_EQ(error.line, 3) << c.line;
        EXPECT_TRUE(error.message.starts_with(c.message)) << c.line << " -> " << error.message;
    }
}

TEST(Script, WheelTurnsCarryTheirPointAndSignedNotches)
{
    auto parsed = Script::parse("wheel 10 20 -3\nwheel 5 6 100\n");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message;
    const auto& a = std::get<Script>(parsed).actions();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].kind, Kind::Wheel);
    EXPECT_EQ(a[0].x, 10);
    EXPECT_EQ(a[0].y, 20);
    EXPECT_EQ(a[0].notches, -3);
    EXPECT_EQ(a[1].notches, 100);
}

TEST(Script, DatesAreLocalMoments)
{
    auto parsed = Script::parse("date 2000-02-29\ndate 1998-01-01 07:45\n");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message;
    const auto& a = std::get<Script>(parsed).actions();
    ASSERT_EQ(a.size(), 2u);
    auto noon = localTime(a[0].moment);
    ASSERT_TRUE(noon);
    EXPECT_EQ(noon->year, 2000);
    EXPECT_EQ(noon->month, 1);
    EXPECT_EQ(noon->day, 29);
    EXPECT_EQ(noon->hour, 12);
    auto morning = localTime(a[1].moment);
    ASSERT_TRUE(morning);
    EXPECT_EQ(morning->yearDay, 0);
    EXPECT_EQ(morning->weekDay, 4);
    EXPECT_EQ(morning->hour * 60 + morning->minute, 7 * 60 + 45);
}

TEST(Script, AnOfferReadsBackFromTheLinesTheFeedWritesIt)
{
    // cp1252 names with a tab, a line break and a backslash before an n, a dialog's rectangle and
    // negative coordinates:
    // what a driver reads is what the program listed.
    ScreenOffer offer { "Jogo\xE9\tx", "JogoForm", true, 120, 110, 400, 260,
        { { "Link", "jump:VerbeteForm;par\xE1\nrio", -4, 307, 94, 17 },
            { "TextField", "Media\\novo", 272, 220, 116, 22 } } };
    std::string lines = offer.feedLines();
    EXPECT_EQ(lines.substr(0, lines.find('\n')), "@form Jogo\xC3\xA9\\tx\tJogoForm\tdialog\t120 110 400 260");
    ScreenOffer read;
    size_t start = 0;
    bool going = true;
    while (going && start < lines.size()) {
        size_t end = lines.find('\n', start);
        going = read.readFeedLine(std::string_view(lines).substr(start, end - start));
        start = end + 1;
    }
    EXPECT_FALSE(going);
    EXPECT_EQ(start, lines.size());
    EXPECT_EQ(read.form, offer.form);
    EXPECT_EQ(read.formClass, offer.formClass);
    EXPECT_TRUE(read.dialog);
    EXPECT_EQ(
        std::vector<int>({ read.left, read.top, read.width, read.height }), std::vector<int>({ 120, 110, 400, 260 }));
    ASSERT_EQ(read.areas.size(), 2u);
    EXPECT_EQ(read.areas[0].name, offer.areas[0].name);
    EXPECT_EQ(read.areas[0].left, -4);
    EXPECT_EQ(read.areas[1].kind, "TextField");
    EXPECT_EQ(read.areas[1].name, "Media\\novo");
    EXPECT_EQ(read.areas[1].height, 22);
}
