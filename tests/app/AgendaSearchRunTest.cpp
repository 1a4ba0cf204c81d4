// The word search finds the agenda's days, headless on the almanac's disk with the clock in 2005:
// every holiday and feast that content/almanac/data/agenda.tbl gives the disk's year is searched
// by its name (one word as it is under the advanced panel's "Agenda" box alone, several as a
// phrase), and its day is listed as "Agenda: Ter, 21 Abr 1998"; picking that row opens the
// day view on that day of 1998, whose drawn day number and weekday are the date's, and whose
// day text names the holiday. The dates and weekdays are `date -d`'s, the moveable feasts counted
// from Easter Sunday 1998, 12 April.

#include "app/VelarimApp.h"
#include "app/personal/AgenDiaForm.h"
#include "framework/richtext/TextMap.h"
#include "framework/richtext/TextView.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/KeyCodes.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/FormObject.h"
#include "platform/gfx/Png.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/DiskPicture.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace agendaSearchRunTest {

namespace fs = std::filesystem;

namespace {

// A holiday or feast of the disk's year, as the sources name it, and its date by `date -d`.
struct Holiday {
    std::string name; // UTF-8
    std::string query; // what is typed: the name, or the name in parentheses when it has blanks
    int day = 0;
    int month = 0; // 1-12
    int weekday = 0; // 0 = Sunday
    std::string label; // "Ter, 21 Abr 1998"
};

constexpr int year = 1998;
// Easter Sunday of 1998, from which agenda.tbl counts the moveable feasts.
constexpr const char* easter1998 = "1998-04-12";

Holiday dated(const std::string& name, const std::string& when)
{
    static const char* const weekdays[] = { "Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab" };
    static const char* const months[] = { "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez" };
    Holiday h;
    h.name = name;
    h.query = name.find(' ') == std::string::npos ? name : "(" + name + ")";
    std::istringstream fields(qel::test::commandOutput("date -d '" + when + "' '+%d %m %w'"));
    fields >> h.day >> h.month >> h.weekday;
    char label[32];
    std::snprintf(label, sizeof label, "%s, %02d %s %d", weekdays[h.weekday], h.day, months[h.month - 1], year);
    h.label = label;
    return h;
}

// The fixed holidays the disk's year holds (a first year after it leaves one out) and the feasts,
// read from the agenda's source.
std::vector<Holiday> holidaysOfTheSource()
{
    std::ifstream in(fs::path(QEL_CONTENT_ROOT) / "almanac" / "data" / "agenda.tbl", std::ios::binary);
    const std::string source { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    std::vector<Holiday> found;
    size_t fixedAt = source.find("(\"Feriados\"");
    size_t feastsAt = source.find("(\"Moveis\"");
    size_t signsAt = source.find("(\"Signos\"");
    if (fixedAt == std::string::npos || feastsAt == std::string::npos || signsAt == std::string::npos)
        return found;
    const std::string fixed = source.substr(fixedAt, feastsAt - fixedAt);
    const std::regex fixedDay(R"re(\(list (\d+) (\d+) "([^"]+)"( (\d+|nil))?( (\d+|nil))?\))re");
    for (std::sregex_iterator at(fixed.begin(), fixed.end(), fixedDay), end; at != end; ++at) {
        const std::smatch& m = *at;
        if (m[5].matched && m[5] != "nil" && std::stoi(m[5]) > year)
            continue;
        if (m[7].matched && m[7] != "nil" && std::stoi(m[7]) < year)
            continue;
        char when[16];
        std::snprintf(when, sizeof when, "%d-%02d-%02d", year, std::stoi(m[1]), std::stoi(m[2]));
        found.push_back(dated(m[3], when));
    }
    const std::string feasts = source.substr(feastsAt, signsAt - feastsAt);
    const std::regex feast(R"re(\(list (-?\d+) "([^"]+)" (true|false)\))re");
    for (std::sregex_iterator at(feasts.begin(), feasts.end(), feast), end; at != end; ++at)
        found.push_back(dated((*at)[2], std::string(easter1998) + " " + std::string((*at)[1]) + " days"));
    return found;
}

// The day view's day text as laid out in its box (its lines, UTF-8) at each F12 pressed over it.
std::vector<std::vector<std::string>> dayTexts;

class SearchingApp : public VelarimApp {
public:
    using VelarimApp::VelarimApp;
    void onKey(int32_t keyCode, int32_t modifiers) override
    {
        if (keyCode == QEL_KEY_F1 + qelSpecialKey(11)) {
            std::vector<std::string> lines;
            if (dynamic_cast<AgenDiaForm*>(qelFormOf(qelActiveForm()))) {
                auto* form = qelFormOf(qelActiveForm());
                auto* view = dynamic_cast<TextView*>(qelControlOf(qelResolve(form->getProperty("DayText"))));
                int32_t pages = view && view->isEnabled() ? qelTextMapPageCount(view->text) : 0;
                qelValue runs = pages > 0 ? qelTextMapPageRuns(view->text, 0) : qelNil;
                int32_t lineY = -1;
                for (int32_t i = 0; runs.type() == QEL_LIST_TYPE && i < qelCount(runs); ++i) {
                    qelValue run = qelGet(runs, i);
                    int32_t y = qelIntValue(qelGet(run, 1));
                    if (lines.empty() || y != lineY)
                        lines.emplace_back();
                    lineY = y;
                    qelValue text = qelGet(run, 2);
                    if (text.isString())
                        lines.back() += qelToUtf8(qelCString(text));
                }
            }
            dayTexts.push_back(lines);
        }
        VelarimApp::onKey(keyCode, modifiers);
    }
};

void createApp(const qelValue& commandLine)
{
    velarimRunApplication(new SearchingApp(commandLine));
}

// The search dialog (at 70, 5): its query, its first row, the advanced panel and its "Agenda".
const std::string clearQuery = "click 200 73\nkey Home\nkey shift+End\nkey Delete\n";
const std::string firstRow = "click 150 110\n";
const std::string agendaAlone = "click 500 247\nwait 100\nclick 110 367\nwait 100\n";

// Where the day view draws its day number (its mask's black) and its weekday, from the top left.
constexpr int numberX = 45, numberY = 128, weekdayX = 30, weekdayY = 214;

// How many pixels of a picture placed at (x, y) the screenshot shows otherwise (only where the
// mask, when given, is black).
int pixelsUnlike(const platform::gfx::Surface& screen, const platform::gfx::Dib& picture, int x, int y,
    const platform::gfx::Dib* mask)
{
    int unlike = 0;
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column) {
            if (mask && (mask->pixel(column, row) & 0xFFFFFF) != 0)
                continue;
            unlike += (screen.pixel(x + column, y + row) & 0xFFFFFF) != (picture.pixel(column, row) & 0xFFFFFF);
        }
    return unlike;
}

} // namespace

TEST(AgendaSearchRun, EveryHolidayOfTheDisksYearIsFoundByItsNameAndOpensItsDay)
{
    std::vector<Holiday> holidays = holidaysOfTheSource();
    // Nine fixed holidays, one of them not yet held in 1998, and five feasts.
    ASSERT_EQ(holidays.size(), 13u);
    // The names of one word first, searched under the "Agenda" box alone; a phrase then looks in
    // the entries and the days, and the searches after it in every section.
    std::stable_partition(holidays.begin(), holidays.end(), [](const Holiday& h) { return h.query == h.name; });

    // First the rows each name lists: the query copied (Control+C in the field), then the first
    // three rows (a row's text copied as the list shows it).
    std::string listing = "date 2005-03-01 10:00\nwait 1500\nclick 100 452\nwait 300\n" + agendaAlone;
    for (const Holiday& h : holidays) {
        listing += clearQuery + "text \"" + h.query + "\"\nkey Enter\nwait 100\n"
            + "click 200 73\nkey Home\nkey shift+End\nkey ctrl+C\n" + firstRow
            + "key ctrl+C\nkey Down\nkey ctrl+C\nkey Down\nkey ctrl+C\n";
    }
    listing += "key Escape\nwait 300\nclose\nwait 100\nkey Enter\n";
    HeadlessRun lister;
    ASSERT_EQ(lister.play(listing), 0);
    std::vector<std::string> copied;
    {
        std::ifstream in(lister.root / "shots" / "clipboard.txt");
        for (std::string line; std::getline(in, line);)
            copied.push_back(line);
    }
    // The agenda's rows listed after each query, in their order, without the repeats of the last
    // row that the keys copied again.
    std::vector<std::vector<std::string>> rows(holidays.size());
    size_t current = holidays.size();
    for (const std::string& line : copied) {
        bool header = false;
        for (size_t i = 0; i < holidays.size(); ++i)
            if (line == holidays[i].query) {
                current = i;
                header = true;
            }
        if (header || current == holidays.size())
            continue;
        // Under the "Agenda" box alone the days are all that is listed.
        if (holidays[current].query == holidays[current].name) {
            EXPECT_EQ(line.rfind("Agenda: ", 0), 0u) << holidays[current].query << " lists " << line;
        }
        if (line.rfind("Agenda: ", 0) == 0 && std::find(rows[current].begin(), rows[current].end(), line) == rows[current].end())
            rows[current].push_back(line);
    }
    std::vector<size_t> rowOf(holidays.size());
    for (size_t i = 0; i < holidays.size(); ++i) {
        auto at = std::find(rows[i].begin(), rows[i].end(), "Agenda: " + holidays[i].label);
        ASSERT_NE(at, rows[i].end()) << holidays[i].query << " does not list " << holidays[i].label;
        rowOf[i] = size_t(at - rows[i].begin());
    }

    // Then each row picked, from the screen the last one opened.
    std::string opening = "date 2005-03-01 10:00\nwait 1500\nclick 100 452\nwait 300\n" + agendaAlone;
    for (size_t i = 0; i < holidays.size(); ++i) {
        if (i > 0)
            opening += "click 436 28\nwait 300\n";
        opening += clearQuery + "text \"" + holidays[i].query + "\"\nkey Enter\nwait 100\n" + firstRow;
        for (size_t down = 0; down < rowOf[i]; ++down)
            opening += "key Down\n";
        opening += "key Enter\nwait 1500\nshot day-" + std::to_string(i) + "\nkey F12\n";
    }
    dayTexts.clear();
    HeadlessRun opener;
    ASSERT_EQ(opener.play(opening + "close\nwait 100\nkey Enter\n", createApp), 0);
    ASSERT_EQ(dayTexts.size(), holidays.size()) << "a pick opened no day view";
    for (size_t i = 0; i < holidays.size(); ++i) {
        const Holiday& h = holidays[i];
        auto screen = platform::gfx::readPng((opener.root / "shots" / ("day-" + std::to_string(i) + ".png")).string());
        ASSERT_TRUE(screen) << h.name;
        auto number = qel::test::diskPicture("agd" + std::to_string(h.day) + ".bmp");
        auto numberMask = qel::test::diskPicture("agd" + std::to_string(h.day) + "msk.bmp");
        auto weekday = qel::test::diskPicture("agds" + std::to_string(h.weekday + 1) + ".bmp");
        ASSERT_TRUE(number && numberMask && weekday) << h.name;
        EXPECT_EQ(pixelsUnlike(*screen, *number, numberX, numberY, &*numberMask), 0)
            << h.name << ": the day number drawn is not " << h.day;
        EXPECT_EQ(pixelsUnlike(*screen, *weekday, weekdayX, weekdayY, nullptr), 0)
            << h.name << ": the weekday drawn is not " << h.weekday << " (0 = Sunday)";
        // A long name wraps in the day text's box (a line keeps the blank it ends at): its lines
        // read on one after another.
        std::string shown;
        for (std::string line : dayTexts[i]) {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            shown += (shown.empty() ? "" : " ") + line;
        }
        EXPECT_NE(shown.find(h.name), std::string::npos) << h.label << " shows \"" << shown << "\", not " << h.name;
    }
}

} // namespace agendaSearchRunTest
