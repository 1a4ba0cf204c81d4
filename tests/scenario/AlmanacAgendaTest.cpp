// The agenda run alone on fixed dates (the scripts set the clock): the month view with its
// stand-alone bar, marked month, selected day and holidays; appointments typed in the day view
// kept through the day steps and Agenda.DTT; a text being typed kept by a press outside its field,
// which then does what it does; a reminder typed under the last one, in view, and one started by
// a click below the rows; the week view across the year's ends; the calendar; the holidays
// and moon of another year than the disk's.

#include "Scenario.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace fs = scenario::fs;
using scenario::Area;

namespace {

// content/style's agenda look and the agenda's own picture colours (tools/diskbuild/Agenda.cpp).
constexpr uint32_t band = 0x185848, accent = 0xF8D060, panel = 0xFAFFFC, grid = 0xECF6F0;
constexpr uint32_t selected = 0xE87018, holiday = 0xC82020, frame = 0x78A08C;
// The moon icons' dark and lit discs.
constexpr uint32_t newMoon = 0x485060, fullMoon = 0xFAF4D2;

// The month view's cell of a week row and weekday column: its left edge, half way down.
constexpr int cellX(int column) { return 41 + column * 80; }
constexpr int cellY(int row) { return 153 + row * 52 + 25; }
// The week view's cell of a weekday: its left edge, half way down.
constexpr int weekCellY(int weekday) { return 124 + weekday * 48 + 25; }

// The text column of the day view's 09:00 row.
constexpr Area nineOClock { 298, 232, 200, 14 };

std::vector<uint8_t> bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(AlmanacAgenda, TheMonthViewAlone)
{
    scenario::Run run("almanac_agenda.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    // May 1998 begins on a Friday; the 5th is selected, the 1st is a holiday.
    run.expectProbes({ { "agenda",
        { { 356, 28, band, "the stand-alone bar over the menu bar's buttons" },
            { 236, 67, accent, "the current month's button, marked" }, { 192, 67, panel, "another month's button" },
            { cellX(2), cellY(1), selected, "5 May, selected" }, { cellX(5), cellY(0), holiday, "1 May, a holiday" },
            { cellX(1), cellY(1), frame, "4 May, an ordinary day" },
            { cellX(0), cellY(0), grid, "no day before the 1st" } } } });
}

TEST(AlmanacAgenda, AppointmentsAreKeptThroughTheDaysAndTheFile)
{
    scenario::Run run("agenda_day.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    EXPECT_TRUE(run.differs("day", "typed", nineOClock)) << "the appointment typed";
    EXPECT_FALSE(run.differs("day", "next", nineOClock)) << "6 May has no appointment";
    EXPECT_TRUE(run.differs("day", "back", nineOClock)) << "5 May again";
    EXPECT_TRUE(run.differs("day", "cancelled", nineOClock)) << "cancelled edits keep the text";
    EXPECT_TRUE(run.differs("day", "again", nineOClock)) << "read back from the file";
    // The file holds 5 May's record: the dentist at 09:00 and one reminder; nothing of the
    // cancelled edits.
    EXPECT_EQ(bytesOf(run.shots() / "user" / "Agenda.DTT"),
        bytesOf(fs::path(QEL_TEST_DATA) / "agenda" / "one-day.DTT"));
    // "Imprimir" gives the day's page, and the box that says where it went stands over the day
    // as it was, "Imprimindo" gone.
    EXPECT_TRUE(fs::exists(run.shots() / "user" / "agenda.pdf"));
    EXPECT_FALSE(run.differs("again", run.boxShot("O documento foi gravado em "), scenario::printStatus))
        << "\"Imprimindo\" under the box that says where the document went";
}

TEST(AlmanacAgenda, TabLeavesAnEditWithoutWritingItElsewhere)
{
    scenario::Run run("agenda_day_tab.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    // The text cells of 09:00 and 09:30 without the light line under each row.
    constexpr Area nineText { 298, 232, 200, 13 }, halfPastNine { 298, 252, 200, 12 };
    EXPECT_FALSE(run.isPlain("left", nineText)) << "Tab keeps the text being typed at 09:00";
    EXPECT_FALSE(run.isPlain("after", nineText));
    EXPECT_TRUE(run.isPlain("after", halfPastNine)) << "the text typed at 09:00 is not written at 09:30";
    std::vector<uint8_t> file = bytesOf(run.shots() / "user" / "Agenda.DTT");
    std::string bytes(file.begin(), file.end());
    size_t at = bytes.find("Dentista");
    ASSERT_NE(at, std::string::npos) << "the text typed was dropped";
    EXPECT_LT(bytes.find("09:00"), at);
    EXPECT_GT(bytes.find("09:30"), at) << "the text typed at 09:00 was written elsewhere";
}

TEST(AlmanacAgenda, APressOutsideTheFieldKeepsTheTextAndDoesWhatItDoes)
{
    scenario::Run run("agenda_clique_fora.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({ { "week", { { 24, weekCellY(2), selected, "the week view, Tuesday 5 May selected" } } } });
    std::vector<uint8_t> file = bytesOf(run.shots() / "user" / "Agenda.DTT");
    std::string bytes(file.begin(), file.end());
    // Each text stands in its row: after that row's time and before the next row's.
    struct Row {
        const char* time;
        const char* text;
        const char* next;
    };
    for (const Row& row : { Row { "10:00", "Dentista", "10:30" }, Row { "10:30", "Caf\xe9", "11:00" },
             Row { "11:00", "Reuni\xe3o", "11:30" }, Row { "12:00", "Almo\xe7o", "12:30" } }) {
        size_t at = bytes.find(row.text);
        ASSERT_NE(at, std::string::npos) << row.text << " was dropped";
        EXPECT_LT(bytes.find(row.time), at) << row.text;
        EXPECT_GT(bytes.find(row.next), at) << row.text;
    }
    EXPECT_NE(bytes.find("Comprar p\xe3o"), std::string::npos) << "the reminder left by a press on 10:00";
    // A blank entry opens empty: nothing selected, and what is typed after End is not indented.
    EXPECT_TRUE(run.isPlain("blank_reminder", Area { 243, 395, 60, 10 })) << "the blank entry shows a selection";
    ASSERT_NE(bytes.find("Ligar 15h"), std::string::npos);
    EXPECT_EQ(bytes.find(" Ligar 15h"), std::string::npos) << "the entry's blanks indent the reminder";
}

TEST(AlmanacAgenda, AReminderJustTypedStaysInView)
{
    scenario::Run run("agenda_lembretes.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    // The box's lower row holds the third reminder, selected: its ground is the selection's, not
    // the box's white.
    std::optional<platform::gfx::Surface> shot = run.shot("terceiro");
    ASSERT_TRUE(shot);
    EXPECT_NE(shot->pixel(560, 418) & 0xFFFFFF, 0xFFFFFFu) << "the list turned back to its first rows";
}

TEST(AlmanacAgenda, TheWeekViewAtTheYearsEnds)
{
    scenario::Run run("agenda_week.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    // 2 January 1998 is a Friday: Sunday to Wednesday are the last days of 1997. 30 December
    // 1998 is a Wednesday, 1 January 1999 a Friday; a week on is Wednesday 6 January 1999.
    run.expectProbes({ { "week",
                           { { 24, weekCellY(3), frame, "Wednesday, 31 December 1997" },
                               { 24, weekCellY(4), holiday, "Thursday, 1 January, a holiday" },
                               { 24, weekCellY(5), selected, "Friday, 2 January, selected" } } },
        { "last_week",
            { { 24, weekCellY(3), selected, "Wednesday, 30 December" },
                { 24, weekCellY(5), holiday, "Friday, 1 January 1999, a holiday" } } },
        { "next_year", { { 24, weekCellY(3), selected, "Wednesday, 6 January 1999" }, { 24, weekCellY(5), frame, "8 January" } } },
        { "back", { { 24, weekCellY(3), selected, "Wednesday, 30 December 1998" } } } });
    EXPECT_TRUE(run.differs("week", "user_tab", Area { 110, 318, 500, 46 })) << "the user's tab hides the holiday's text";
    // Each cell names its weekday above its number, the days of the year before too; the seven
    // cells end inside the page's panel, clear of the window's foot.
    for (int weekday = 0; weekday < 7; ++weekday)
        EXPECT_FALSE(run.isPlain("week", { 30, 124 + weekday * 48 + 4, 40, 16 })) << "no name in the cell of weekday " << weekday;
    EXPECT_TRUE(run.isPlain("week", { 20, 463, 600, 5 })) << "the last cell passes the panel";
}

TEST(AlmanacAgenda, TheCalendarShowsTheWeekdayOfADate)
{
    // The impossible date's message is answered by the script: without it the run would stick.
    scenario::Run run("agenda_calendar.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    // The dialog lies at (160, 120); the weekday pictures at (60, 122) in it.
    run.expectProbes({ { "friday", { { 224, 246, accent, "the weekday picture" } } },
        { "hidden", { { 224, 246, panel, "no weekday after a key" } } },
        { "closed", { { 224, 246, grid, "the dialog is gone" } } } });
}

TEST(AlmanacAgenda, ALeapYearKeepsEveryDay)
{
    scenario::Run run("agenda_leap.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    // December 2000 begins on a Friday, February 2000 on a Tuesday; the 31st clamps to the 29th.
    run.expectProbes({ { "december", { { cellX(0), cellY(5), selected, "31 December 2000" } } },
        { "february",
            { { cellX(2), cellY(4), selected, "29 February 2000" }, { cellX(3), cellY(4), grid, "no 30 February" } } } });
    EXPECT_TRUE(run.differs("december", "last_day")) << "the day view of 31 December";
}

TEST(AlmanacAgenda, AClickBelowTheRemindersStartsOne)
{
    scenario::Run run("agenda_lembrete_abaixo.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    // The reminders' first row, where the text typed shows.
    EXPECT_TRUE(run.differs("day", "typed", Area { 244, 394, 360, 16 })) << "the reminder typed is shown";
    std::vector<uint8_t> file = bytesOf(run.shots() / "user" / "Agenda.DTT");
    std::string bytes(file.begin(), file.end());
    EXPECT_NE(bytes.find("Ligar"), std::string::npos) << "the reminder reached Agenda.DTT";
}

TEST(AlmanacAgenda, TheHolidaysAndTheMoonOfTheClocksYear)
{
    // 2024: February begins on a Thursday, March on a Friday, April on a Monday, May on a
    // Wednesday; the 5th of each month is selected. The disk's content is 1998's, in which the
    // same days of the year carried other holidays (Carnaval on the 55th day, 24 February).
    scenario::Run run("agenda_2024.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({ { "february",
                           { { cellX(2), cellY(2), holiday, "Tuesday 13 February, Carnaval" },
                               { cellX(6), cellY(3), frame, "Saturday 24 February, an ordinary day" },
                               { cellX(4), cellY(4), frame, "Thursday 29 February" },
                               // The icons stand at 58, 14 in a cell (its corner at cellX, cellY - 25).
                               { cellX(5) + 66, cellY(1) - 3, newMoon, "the new moon of 9 February" },
                               { cellX(6) + 66, cellY(3) - 3, fullMoon, "the full moon of 24 February" } } },
        { "march",
            { { cellX(5), cellY(4), holiday, "Friday 29 March, Sexta-feira Santa" },
                { cellX(0), cellY(5), frame, "Sunday 31 March, Easter, no holiday" } } },
        { "april",
            { { cellX(0), cellY(3), holiday, "Sunday 21 April, Tiradentes" },
                { cellX(6), cellY(2), frame, "Saturday 20 April" } } },
        { "may",
            { { cellX(3), cellY(0), holiday, "Wednesday 1 May" }, { cellX(2), cellY(0), grid, "no 30 April" },
                { cellX(4), cellY(4), holiday, "Thursday 30 May, Corpus Christi" } } } });
}
