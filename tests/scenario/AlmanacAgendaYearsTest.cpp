// The agenda over the years, as a reader meets it: the same user folder used with the clock in one
// year, then in others. An appointment comes back on its day and month whichever year it was typed
// in and whichever it is read in, an agenda of 1998 too, and 29 February on 29 February only; a
// day whose appointment is erased again loses its mark and its record. The agenda opens on the
// clock's day on every date of its years, 1900 to 2199, and what is typed then is that day's.

#include "Scenario.h"
#include "tests/support/FileText.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace fs = scenario::fs;
using scenario::Area;

namespace {

// The green of the month view's mark of a day with appointments (agmarca_compr.bmp).
constexpr uint32_t appointmentMark = 0x209840;
// content/style's agenda look: the selected day's cell and the current month's button.
constexpr uint32_t selectedDay = 0xE87018, markedMonth = 0xF8D060;

// The text cell of an appointment row of the day view (row 0 is 07:00, one row a half hour),
// without the light line under it.
constexpr Area rowText(int row) { return Area { 298, 152 + row * 20, 200, 13 }; }
// Where a click opens that row's editor.
std::string rowClick(int row) { return "click 400 " + std::to_string(157 + row * 20) + "\n"; }

// The month view's cell of a day of a month of a year (month 1-12): its column is the weekday.
Area dayCell(int year, unsigned month, int day)
{
    using namespace std::chrono;
    int first = int(weekday(sys_days(std::chrono::year(year) / month / 1)).c_encoding());
    int i = first + day - 1;
    return Area { 41 + i % 7 * 80, 153 + i / 7 * 52, 78, 50 };
}

// Whether the marks' corner of a month view's day cell holds the appointments' mark (drawn after
// the almanac's own mark when the day has one).
bool marked(const scenario::Run& run, const std::string& shot, Area cell)
{
    auto surface = run.shot(shot);
    if (!surface) {
        ADD_FAILURE() << "no screenshot " << shot;
        return false;
    }
    for (int y = cell.y; y < cell.y + 14; ++y)
        for (int x = cell.x; x < cell.x + 30; ++x)
            if ((surface->pixel(x, y) & 0xFFFFFF) == appointmentMark)
                return true;
    return false;
}

using qel::test::fileText;

// The month view's button of a month (1-12), inside its frame.
constexpr int monthButtonX(int month) { return 56 + (month - 1) * 44 + 4; }
constexpr int monthButtonY = 67;

// The user's agenda file as text (qelc dump), blanks and line breaks run together into one blank.
std::string agendaText(const fs::path& file)
{
    std::string dump = scenario::Run::commandOutput("'" + std::string(QEL_BUILD_DIR) + "/bin/qelc' dump '" + file.string() + "'");
    std::string flat;
    for (char c : dump) {
        bool blank = c == ' ' || c == '\n';
        if (!blank || (!flat.empty() && flat.back() != ' '))
            flat += blank ? ' ' : c;
    }
    return flat;
}

// The agenda opened alone (the month view on the script's date) and its buttons.
constexpr const char* dayButton = "click 336 104\nwait 1500\n";
constexpr const char* monthButton = "click 412 104\nwait 1500\n";
constexpr const char* nextDay = "click 72 104\nwait 300\n";
constexpr const char* previousDay = "click 36 104\nwait 300\n";

std::string dateLine(int year, const char* monthAndDay) { return "date " + std::to_string(year) + "-" + monthAndDay + " 10:00\nwait 1500\n"; }

// A reader's user folder, kept from run to run: each run of the agenda starts with the files the
// one before left in it.
class UserFolder {
public:
    UserFolder()
        : m_root(fs::temp_directory_path() / ("velarim-agenda-anos-" + std::to_string(std::random_device {}())))
    {
        fs::create_directories(m_root / "user");
    }
    ~UserFolder() { fs::remove_all(m_root); }
    UserFolder(const UserFolder&) = delete;
    UserFolder& operator=(const UserFolder&) = delete;

    fs::path path() const { return m_root / "user"; }

    // Runs the agenda alone through the script's lines; what the run left becomes the folder's.
    std::unique_ptr<scenario::Run> play(const std::string& lines)
    {
        fs::path script = m_root / ("agenda-" + std::to_string(++m_runs) + ".script");
        std::ofstream(script) << lines;
        auto run = std::make_unique<scenario::Run>(script.string(), "disk", "Agenda", path());
        fs::copy(run->shots() / "user", path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return run;
    }

private:
    fs::path m_root;
    int m_runs = 0;
};

} // namespace

TEST(AlmanacAgendaYears, AnAppointmentKeepsItsDateInEveryYear)
{
    // The Christmas supper typed on 25 December of three years, each at an hour of its own, in one
    // user folder. 1998 and 2025 are common years, 2024 a leap year: the same date is another day
    // of the year in each.
    struct Typed {
        int year;
        int row;
        const char* text;
    };
    const Typed typed[] = { { 1998, 4, "Ceia 1998" }, { 2024, 6, "Ceia 2024" }, { 2025, 8, "Ceia 2025" } };
    UserFolder folder;
    for (const Typed& t : typed) {
        auto run = folder.play(dateLine(t.year, "12-25") + dayButton + rowClick(t.row) + "text \"" + t.text
            + "\"\nkey Enter\nwait 100\n" + monthButton);
        ASSERT_TRUE(run->exitedNormally()) << t.text;
    }
    // Read in common and leap years: all three on 25 December, none on the 24th or the 26th.
    for (int year : { 2024, 2025, 2026, 2028 }) {
        SCOPED_TRACE(year);
        auto run = folder.play(dateLine(year, "12-25") + "shot month\n" + dayButton + "shot christmas\n" + nextDay
            + "shot after\n" + previousDay + previousDay + "shot before\n");
        ASSERT_TRUE(run->exitedNormally());
        for (const Typed& t : typed) {
            EXPECT_FALSE(run->isPlain("christmas", rowText(t.row))) << t.text << " is not on 25 December";
            EXPECT_TRUE(run->isPlain("after", rowText(t.row))) << t.text << " is on 26 December";
            EXPECT_TRUE(run->isPlain("before", rowText(t.row))) << t.text << " is on 24 December";
        }
        EXPECT_TRUE(marked(*run, "month", dayCell(year, 12, 25))) << "25 December is not marked";
        EXPECT_FALSE(marked(*run, "month", dayCell(year, 12, 24))) << "24 December is marked";
        EXPECT_FALSE(marked(*run, "month", dayCell(year, 12, 26))) << "26 December is marked";
    }
}

TEST(AlmanacAgendaYears, AnAgendaOf1998ShowsItsDaysOnTheirDates)
{
    // The file of 5 May 1998 (a dentist at 09:00), read with the clock in 2024, a leap year in
    // which 5 May is one day later in the year than in 1998.
    UserFolder folder;
    fs::copy_file(fs::path(QEL_TEST_DATA) / "agenda" / "one-day.DTT", folder.path() / "Agenda.DTT");
    auto run = folder.play(dateLine(2024, "05-05") + "shot month\n" + dayButton + "shot fifth\n" + previousDay + "shot fourth\n");
    ASSERT_TRUE(run->exitedNormally());
    EXPECT_FALSE(run->isPlain("fifth", rowText(4))) << "the dentist is not on 5 May";
    EXPECT_TRUE(run->isPlain("fourth", rowText(4))) << "the dentist is on 4 May";
    EXPECT_TRUE(marked(*run, "month", dayCell(2024, 5, 5)));
    EXPECT_FALSE(marked(*run, "month", dayCell(2024, 5, 4)));
}

TEST(AlmanacAgendaYears, TheTwentyNinthOfFebruaryComesBackOnlyOnItself)
{
    UserFolder folder;
    auto typed = folder.play(dateLine(2024, "02-29") + dayButton + rowClick(4) + "text \"Bissexto\"\nkey Enter\nwait 100\n" + monthButton);
    ASSERT_TRUE(typed->exitedNormally());

    // The next 29 February, four years on.
    auto leap = folder.play(dateLine(2028, "02-29") + "shot month\n" + dayButton + "shot leap_day\n" + nextDay + "shot march\n");
    ASSERT_TRUE(leap->exitedNormally());
    EXPECT_FALSE(leap->isPlain("leap_day", rowText(4))) << "not on 29 February 2028";
    EXPECT_TRUE(leap->isPlain("march", rowText(4))) << "on 1 March 2028";
    EXPECT_TRUE(marked(*leap, "month", dayCell(2028, 2, 29)));
    EXPECT_FALSE(marked(*leap, "month", dayCell(2028, 2, 28)));

    // A common year has no such day: neither 28 February nor 1 March shows it.
    auto common = folder.play(dateLine(2025, "03-01") + "shot march_month\n" + dayButton + "shot march\n" + previousDay
        + "shot february\n" + monthButton + "shot february_month\n");
    ASSERT_TRUE(common->exitedNormally());
    EXPECT_TRUE(common->isPlain("march", rowText(4))) << "on 1 March 2025";
    EXPECT_TRUE(common->isPlain("february", rowText(4))) << "on 28 February 2025";
    EXPECT_FALSE(marked(*common, "march_month", dayCell(2025, 3, 1)));
    EXPECT_FALSE(marked(*common, "february_month", dayCell(2025, 2, 28)));
}

TEST(AlmanacAgendaYears, ADayWhoseAppointmentIsErasedHasNoMarkNorRecord)
{
    // An appointment typed, the day left and come back to, the text erased (End, Backspaces,
    // Enter), then the month view.
    UserFolder folder;
    std::string erase = "key End\n";
    for (int i = 0; i < 8; ++i)
        erase += "key Backspace\n";
    auto run = folder.play(dateLine(2025, "05-05") + "shot before\n" + dayButton + rowClick(4) + "text \"Dentista\"\nkey Enter\nwait 100\n"
        + nextDay + previousDay + "shot typed\n" + rowClick(4) + erase + "key Enter\nwait 100\nshot erased\n" + monthButton + "shot after\n");
    ASSERT_TRUE(run->exitedNormally());
    EXPECT_FALSE(run->isPlain("typed", rowText(4))) << "the appointment was not kept when the day was left";
    EXPECT_TRUE(run->isPlain("erased", rowText(4)));
    Area fifth = dayCell(2025, 5, 5);
    EXPECT_FALSE(run->differs("before", "after", fifth)) << "5 May looks otherwise than before anything was typed";
    EXPECT_FALSE(marked(*run, "after", fifth));
    std::string file = fileText(folder.path() / "Agenda.DTT");
    EXPECT_EQ(file.find("Compromissos"), std::string::npos) << "a record is written for the erased day";
}

TEST(AlmanacAgendaYears, TheAgendaOpensOnTheClocksDayInEveryYear)
{
    // The agenda alone started on each date: the month view selects that day in that month, and an
    // appointment typed in the day view is stored under that day's key (its day of the year as
    // 1998 counts it; 29 February its own key). Before December 1901 and after January 2038 the
    // clock's seconds need more than 32 bits.
    struct Case {
        int year;
        unsigned month;
        int day;
        const char* key;
    } cases[] = {
        { 1900, 1, 1, "0" },
        { 2000, 2, 29, "366" },
        { 2038, 1, 19, "18" },
        { 2038, 1, 20, "19" },
        { 2100, 2, 28, "58" },
        { 2100, 3, 1, "59" },
        { 2199, 12, 31, "364" },
    };
    for (const Case& c : cases) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02u-%02d", c.year, c.month, c.day);
        SCOPED_TRACE(date);
        UserFolder folder;
        std::string typed = std::string("Marca ") + date;
        auto run = folder.play(std::string("date ") + date + " 10:00\nwait 1500\nshot month\n" + dayButton + rowClick(4)
            + "text \"" + typed + "\"\nkey Enter\nwait 100\n" + monthButton);
        if (!run->exitedNormally()) {
            ADD_FAILURE() << "the run did not end normally";
            continue;
        }
        Area cell = dayCell(c.year, c.month, c.day);
        run->expectProbes({ { "month",
            { { cell.x, cell.y + 25, selectedDay, "the day selected" },
                { monthButtonX(int(c.month)), monthButtonY, markedMonth, "the month's button marked" } } } });
        std::string agenda = agendaText(folder.path() / "Agenda.DTT");
        EXPECT_NE(agenda.find(std::string("(\"") + c.key + "\" (table (\"Compromissos\""), std::string::npos)
            << "no record under " << c.key << ": " << agenda;
        size_t record = agenda.find(std::string("(\"") + c.key + "\" ");
        EXPECT_NE(agenda.find(typed, record == std::string::npos ? agenda.size() : record), std::string::npos)
            << "the appointment is not under " << c.key << ": " << agenda;
    }
}
