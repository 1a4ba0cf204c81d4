// The agenda run alone, headless, on 30 and 31 December 1998: appointments and reminders typed in
// the day view, then the week view's user tab ("Lembretes") or the day's printout. A row or a
// reminder of nothing but blanks is no entry in the week view nor on the printed page, as it is
// none in the day and month views; a day with more appointments than its cell shows ends the
// cell's last line with "...". What the week's text views lay out and what the day view hands to
// the printer are read when the window closes. Each view shows its day's own texts and pictures
// however the day was reached: a view reached by a step is the view opened on that day.
// The menu bar's Voltar looks as if it could act only while it can go back; the icons under the
// stand-alone bar neither name themselves nor act. In the almanac, an agenda entry picked in the
// history shows its day in its view, also from that same view. The row editor shows the accents
// over capitals as they are typed. An arrow that cannot step looks shut, not chosen. A day that
// a program keeping the agenda's format stored with rows and reminders of its own shows its 34
// half hours, what is typed at any of them saved.

#include "app/VelarimApp.h"
#include "app/personal/AgenDiaForm.h"
#include "app/personal/AgenSemanaForm.h"
#include "framework/richtext/TextMap.h"
#include "framework/richtext/TextView.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/FormObject.h"
#include "framework/display/Font.h"
#include "platform/gfx/MemoryDc.h"
#include "platform/gfx/Png.h"
#include "platform/text/FontProvider.h"
#include "platform/text/TextDraw.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/QelcDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace agendaRunTest {

namespace fs = std::filesystem;

namespace {

// A week view's text view as the window closed: its lines on the first page (the runs of one
// line joined), its page count and whether it is disabled.
struct Cell {
    std::vector<std::string> lines;
    int pages = 0;
    bool disabled = true;
};

struct Front {
    std::map<std::string, Cell> cells;
    std::string printed;
};
Front front;

std::string textOf(const qelValue& value)
{
    return value.isString() ? std::string(qelCString(value), size_t(qelCount(value))) : std::string("(none)");
}

Cell cellOf(qelFormObject* form, const char* name)
{
    Cell cell;
    auto* view = dynamic_cast<TextView*>(qelControlOf(qelResolve(form->getProperty(name))));
    if (!view)
        return cell;
    cell.disabled = !view->isEnabled();
    cell.pages = qelTextMapPageCount(view->text);
    qelValue runs = cell.pages > 0 ? qelTextMapPageRuns(view->text, 0) : qelNil;
    int32_t lineY = -1;
    for (int32_t i = 0; runs.type() == QEL_LIST_TYPE && i < qelCount(runs); ++i) {
        qelValue run = qelGet(runs, i);
        int32_t y = qelIntValue(qelGet(run, 1));
        if (cell.lines.empty() || y != lineY)
            cell.lines.emplace_back();
        lineY = y;
        qelValue text = qelGet(run, 2);
        if (text.isString())
            cell.lines.back() += textOf(text);
    }
    return cell;
}

class AgendaApp : public VelarimApp {
public:
    using VelarimApp::VelarimApp;
    int32_t onQuit() override
    {
        qelFormObject* form = qelFormOf(qelActiveForm());
        if (dynamic_cast<AgenSemanaForm*>(form))
            for (const char* name : { "DayText3", "DayText4", "Texto4", "DayText5", "Texto5" })
                front.cells[name] = cellOf(form, name);
        if (auto* day = dynamic_cast<AgenDiaForm*>(form))
            front.printed = textOf(qelGet(day->property("PrintAttributes"), qelValue("Text")));
        return VelarimApp::onQuit();
    }
};

void createApp(const qelValue& commandLine)
{
    velarimRunApplication(new AgendaApp(commandLine));
}

// The day view ("Dia" in the month view) on 31 December: three blanks in the 07:00 row (its text
// column at 400, 157; the rows 20 pixels apart) and a meeting at 11:00. Then the 30th
// ("Previous"): four appointments and a reminder, which leaves a blank entry under it. Then the
// 29th: at 07:00 one appointment longer than a week cell's two lines.
// The script is UTF-8: "\xc3\xa3" is "\xe3" ("a" with a tilde) when typed.
const std::string typing = "date 1998-12-31 10:00\nwait 1500\nclick 336 104\nwait 1500\n"
                           "click 400 157\ntext \"   \"\nkey Enter\nwait 100\n"
                           "click 400 317\ntext \"Reuni\xc3\xa3o\"\nkey Enter\nwait 100\nshot day\n"
                           "click 36 104\nwait 300\n"
                           "click 400 197\ntext \"Caf\xc3\xa9 com Ana\"\nkey Enter\n"
                           "click 400 237\ntext \"Dentista\"\nkey Enter\n"
                           "click 400 277\ntext \"Banco\"\nkey Enter\n"
                           "click 400 357\ntext \"Almo\xc3\xa7o\"\nkey Enter\n"
                           "click 410 399\ntext \"Ligar\"\nkey Enter\nwait 100\nshot before\n"
                           "click 36 104\nwait 300\nclick 400 157\n"
                           "text \"Reuni\xc3\xa3o com a diretoria da escola sobre as f\xc3\xa9rias e o novo hor\xc3\xa1rio\"\n"
                           "key Enter\nwait 100\n";

// The agenda's buttons (the same place in the three views), the calendar's "Fechar", and a month
// view's cell: December 1998 and December 2026 both begin on a Tuesday.
const std::string previousDay = "click 36 104\nwait 300\n";
const std::string nextDay = "click 72 104\nwait 300\n";
const std::string dayView = "click 336 104\nwait 1500\n";
const std::string monthView = "click 412 104\nwait 1500\n";
const std::string weekView = "click 488 104\nwait 1500\n";
const std::string calendar = "click 574 104\nwait 1500\nclick 320 312\nwait 1500\n";
std::string monthButton(int month) { return "click " + std::to_string(56 + (month - 1) * 44 + 21) + " 75\nwait 300\n"; }
// The cell of a day in a month view whose 1st falls on `firstWeekday` (0 = Sunday).
std::string monthCell(int firstWeekday, int day, const char* click = "click")
{
    int i = firstWeekday + day - 1;
    return std::string(click) + " " + std::to_string(41 + i % 7 * 80 + 39) + " " + std::to_string(153 + i / 7 * 52 + 25)
        + "\nwait 300\n";
}
std::string decemberCell(int day, const char* click = "click") { return monthCell(2, day, click); }
std::string shot(const char* name) { return std::string("shot ") + name + "\n"; }

// A part of the screen: x, y, width, height.
struct Area {
    int x = 0, y = 0, width = 640, height = 480;
};

// Where two screenshots differ inside AREA (the whole screen when not given): the count of
// pixels and the box around them; empty when they are the same.
std::string differences(const fs::path& shots, const std::string& a, const std::string& b, Area area = {})
{
    auto first = platform::gfx::readPng((shots / (a + ".png")).string());
    auto second = platform::gfx::readPng((shots / (b + ".png")).string());
    if (!first || !second)
        return "no screenshot " + (first ? b : a);
    if (first->width() != second->width() || first->height() != second->height())
        return "sizes differ";
    int count = 0, left = first->width(), top = first->height(), right = -1, bottom = -1;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, first->height()); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, first->width()); ++x)
            if ((first->pixel(x, y) & 0xFFFFFF) != (second->pixel(x, y) & 0xFFFFFF)) {
                ++count;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (count == 0)
        return {};
    std::ostringstream out;
    out << count << " pixels differ between " << left << "," << top << " and " << right << "," << bottom;
    return out.str();
}

} // namespace

TEST(AgendaRun, AViewReachedByAStepIsTheViewOpenedOnItsDay)
{
    // The agenda opened on 17 December 2026. A view opened afresh on a day ("Dia", "Semana" or
    // "Mês" after its cell is chosen in the month view) is the one each step must show. 17 and 23
    // December have the moon's phase (a picture and its text), 18 and 26 have none; 22 December
    // begins a sign, 25 December is Christmas; 17 January 2026 has nothing. Then the clock in
    // 1998, whose days are the disk's own content: 18 December has the moon, 19 December none.
    std::string script = "date 2026-12-17 10:00\nwait 1500\n";
    // The views opened afresh.
    script += decemberCell(18) + dayView + shot("day-18") + monthView + shot("month-18") + weekView + shot("week-18")
        + monthView + decemberCell(25) + weekView + shot("week-25") + monthView + decemberCell(22) + dayView
        + shot("day-22") + monthView + decemberCell(26) + dayView + shot("day-26") + monthView + monthButton(1)
        + "click 560 282\nwait 300\n" + dayView + shot("day-jan-17");
    // The day view's steps: one day on and back, a month button, the calendar, double clicks.
    script += monthButton(12) + nextDay + shot("next-18") + calendar + shot("calendar-18");
    for (int i = 0; i < 5; ++i)
        script += nextDay;
    script += previousDay + shot("previous-22") + nextDay + nextDay + nextDay + nextDay + shot("next-26");
    script += monthView + decemberCell(17, "dblclick") + "wait 1500\n" + monthButton(1) + shot("month-button-jan-17");
    script += monthView + monthButton(12) + decemberCell(18, "dblclick") + "wait 1500\n" + shot("double-click-18");
    // From a day view stepped off the moon to the week and month views, and their own steps.
    script += previousDay + nextDay + weekView + shot("switch-week-18") + nextDay + shot("week-next-25") + previousDay
        + shot("week-previous-18") + monthView + shot("switch-month-18") + nextDay + previousDay
        + shot("month-previous-18") + monthButton(11) + monthButton(12) + shot("month-button-18");

    HeadlessRun run;
    ASSERT_EQ(run.play(script, nullptr, { "Agenda" }), 0);
    // 1998, the disk's own year, in a run of its own: the agenda keeps the year it shows.
    HeadlessRun run1998;
    ASSERT_EQ(run1998.play("date 1998-12-17 10:00\nwait 1500\n" + decemberCell(19) + dayView + shot("day-1998-19")
                      + monthView + decemberCell(18) + dayView + nextDay + shot("next-1998-19"),
                  nullptr, { "Agenda" }),
        0);
    EXPECT_EQ(differences(run1998.root / "shots", "next-1998-19", "day-1998-19"), "");
    const struct {
        const char* reached;
        const char* opened;
    } cases[] = {
        { "next-18", "day-18" },
        { "calendar-18", "day-18" },
        { "previous-22", "day-22" },
        { "next-26", "day-26" },
        { "month-button-jan-17", "day-jan-17" },
        { "double-click-18", "day-18" },
        { "switch-week-18", "week-18" },
        { "week-next-25", "week-25" },
        { "week-previous-18", "week-18" },
        { "switch-month-18", "month-18" },
        { "month-previous-18", "month-18" },
        { "month-button-18", "month-18" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(differences(run.root / "shots", c.reached, c.opened), "") << c.reached << " is not " << c.opened;
}

TEST(AgendaRun, EachViewNamesItsYearAndAStepAcrossTheNewYearIsTheViewOpenedOnItsDay)
{
    // The agenda opened on 31 December 2026, a Thursday. The day view's step to 1 January 2027
    // (a Friday) is the day view opened on that day from January 2027's month view; the month
    // view stepped back and on across the year is the one the day view opened; the week view of
    // 1 January 2027 (27 December 2026 to 2 January 2027) is the one stepped a week back and on.
    // Each view writes its year left of the month buttons: the same place in every view, drawn
    // alike for one year and otherwise for the next.
    const Area year { 0, 62, 56, 26 };
    std::string script = "date 2026-12-31 10:00\nwait 1500\n" + shot("month-2026") + dayView + shot("day-2026")
        + nextDay + shot("day-next-2027") + monthView + shot("month-2027") + previousDay + nextDay
        + shot("month-stepped-2027") + monthCell(5, 1) + dayView + shot("day-opened-2027") + weekView
        + shot("week-2027") + previousDay + nextDay + shot("week-stepped-2027") + previousDay
        + shot("week-2026");

    HeadlessRun run;
    ASSERT_EQ(run.play(script, nullptr, { "Agenda" }), 0);
    const fs::path shots = run.root / "shots";
    EXPECT_EQ(differences(shots, "day-next-2027", "day-opened-2027"), "");
    EXPECT_EQ(differences(shots, "month-stepped-2027", "month-2027"), "");
    EXPECT_EQ(differences(shots, "week-stepped-2027", "week-2027"), "");
    EXPECT_NE(differences(shots, "day-next-2027", "day-2026"), "");
    // The year's place is drawn alike in the views of one year, otherwise in the next year's.
    EXPECT_EQ(differences(shots, "month-2026", "day-2026", year), "");
    EXPECT_EQ(differences(shots, "week-2026", "day-2026", year), "");
    EXPECT_EQ(differences(shots, "month-2027", "day-next-2027", year), "");
    EXPECT_EQ(differences(shots, "week-2027", "day-next-2027", year), "");
    EXPECT_NE(differences(shots, "day-2026", "day-next-2027", year), "");
}

TEST(AgendaRun, AnEntryPickedInTheHistoryOpensItsDayInItsViewFromTheSameView)
{
    // The almanac on 15 December 2026: the main menu's "Agenda" opens the day view; "Mês" and
    // "Next" show the month view of 15 January 2027, and "Dia" its day view, where an appointment
    // is typed at 08:00 (and the day left and shown again). The history (the menu bar's
    // "Historico", newest row first) then lists the month view of 15 January 2027, the day view
    // of 15 December 2026 and the main menu. Each entry picked from the view it names must show
    // the screen that view showed on its day: the day view of 15 December picked from the day
    // view of 15 January; the day view of 15 January (the newest entry, left by that pick) with
    // the appointment typed there; the month view of 15 January (its entry the fourth row, three
    // above the main menu) picked by the keys from that view stepped on to February.
    const std::string history = "click 516 28\nwait 500\n";
    const std::string pickRow1 = "click 300 164\nwait 1500\n", pickRow2 = "click 300 187\nwait 1500\n";
    std::string script = "date 2026-12-15 10:00\nwait 2000\nclick 116 330\nwait 2000\n" + shot("day-dez") + monthView
        + nextDay + dayView + "click 400 197\ntext \"Dentista\"\nkey Enter\nwait 100\n"
        + previousDay + nextDay + shot("day-jan-typed") + history + pickRow2 + shot("picked-day-dez") + history
        + pickRow1 + shot("picked-day-jan") + monthView + shot("month-jan") + nextDay + history
        + "key End\nkey Up\nkey Up\nkey Enter\nwait 1500\n" + shot("picked-month-jan") + "close\nwait 100\nkey Enter\n";

    HeadlessRun run;
    ASSERT_EQ(run.play(script), 0);
    const fs::path shots = run.root / "shots";
    const struct {
        const char* picked;
        const char* seen;
    } cases[] = {
        { "picked-day-dez", "day-dez" },
        { "picked-day-jan", "day-jan-typed" },
        { "picked-month-jan", "month-jan" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(differences(shots, c.picked, c.seen), "") << c.picked << " is not " << c.seen;
}

TEST(AgendaRun, VoltarLooksLiveOnlyWhenItCanGoBackAndTheCoveredIconsStayQuiet)
{
    // The menu bar of AGMForm.frm and AGDForm.frm: "GoBack" ("Help" "Voltar") at 580, 12, 32 x 32;
    // "MainHome" ... "Internet" every 40 pixels from 340, under the stand-alone bar. The agenda
    // starts on its month view with nothing to go back to; "Dia" records the month view, so the
    // day view's Voltar goes back to it, after which there is again nothing to go back to.
    const Area voltar { 580, 12, 32, 32 };
    const std::string away = "move 300 470\nwait 1500\n";
    const std::string onVoltar = "move 596 28\nwait 1500\n";
    std::string script = "wait 1500\n" + away + shot("month") + onVoltar + shot("month-resting")
        + "click 596 28\nwait 1500\n" + shot("month-clicked");
    const int covered[] = { 340, 380, 420, 460, 500, 540 };
    for (int x : covered) {
        std::string at = std::to_string(x + 16) + " 28\nwait 1500\n";
        script += "move " + at + shot(("covered-resting-" + std::to_string(x)).c_str()) + "click " + at
            + shot(("covered-clicked-" + std::to_string(x)).c_str());
    }
    script += dayView + away + shot("day") + onVoltar + shot("day-resting") + "click 596 28\nwait 1500\n" + away
        + shot("month-again");

    HeadlessRun run;
    ASSERT_EQ(run.play(script, nullptr, { "Agenda" }), 0);
    const fs::path shots = run.root / "shots";
    // The Voltar that can go back names itself and acts: the day view goes back to the month view.
    EXPECT_NE(differences(shots, "day", "day-resting"), "") << "resting on the day view's Voltar shows no name";
    EXPECT_EQ(differences(shots, "month-again", "month"), "") << "the day view's Voltar did not go back to the month view";
    // The Voltar with nowhere to go cannot act, so it must not look like the one that can.
    EXPECT_NE(differences(shots, "month", "day", voltar), "") << "the month view's Voltar looks as if it could go back";
    EXPECT_EQ(differences(shots, "month", "month-resting"), "");
    EXPECT_EQ(differences(shots, "month", "month-clicked"), "");
    // The icons under the stand-alone bar are not there: resting on them or clicking them
    // changes nothing.
    for (int x : covered)
        for (const char* what : { "covered-resting-", "covered-clicked-" })
            EXPECT_EQ(differences(shots, "month", what + std::to_string(x)), "") << what << x;
}

TEST(AgendaRun, AnArrowThatCannotStepLooksShutNotChosen)
{
    // On 1 January 1900 "Previous" (20, 92, 32 x 24) and on 31 December 2199 "Next" (56, 92)
    // cannot step, in the month view the agenda opens on and in the day view. The shut arrow has
    // the face of the live one beside it, not the face of the month button marked as chosen (its
    // 4th pixel in from the corner, as the arrows'); its triangle (16, 12 into the button) is
    // grey, lighter than the live arrow's ink.
    struct Case {
        const char* date;
        int shutX, liveX, markedMonthX;
    };
    const Case cases[] = { { "1900-01-01", 20, 56, 56 }, { "2199-12-31", 56, 20, 540 } };
    for (const Case& c : cases) {
        HeadlessRun run;
        ASSERT_EQ(run.play(std::string("date ") + c.date + " 10:00\nwait 1500\n" + shot("month") + dayView + shot("day"),
                      nullptr, { "Agenda" }),
            0);
        for (const char* view : { "month", "day" }) {
            auto screen = platform::gfx::readPng((run.root / "shots" / (std::string(view) + ".png")).string());
            ASSERT_TRUE(screen) << view;
            auto at = [&](int x, int y) { return screen->pixel(x, y) & 0xFFFFFF; };
            auto sum = [](uint32_t p) { return int(p & 0xFF) + int(p >> 8 & 0xFF) + int(p >> 16 & 0xFF); };
            auto spread = [](uint32_t p) {
                int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                return std::max({ r, g, b }) - std::min({ r, g, b });
            };
            const uint32_t shutFace = at(c.shutX + 4, 96), liveFace = at(c.liveX + 4, 96), marked = at(c.markedMonthX + 4, 68);
            const uint32_t shutInk = at(c.shutX + 16, 104), liveInk = at(c.liveX + 16, 104);
            EXPECT_NE(shutFace, marked) << c.date << " " << view << ": the shut arrow wears the chosen month's face";
            EXPECT_EQ(shutFace, liveFace) << c.date << " " << view;
            EXPECT_LE(spread(shutInk), 16) << c.date << " " << view << ": the shut arrow's ink is no grey, " << std::hex << shutInk;
            EXPECT_GT(sum(shutInk), sum(liveInk) + 3 * 48) << c.date << " " << view << ": the shut arrow's ink is not lighter";
        }
    }
}

// The pixels the text layer inks for TEXT (cp1252) in FONT, drawn apart in black on white with a
// margin around it: x, y from the cell's top-left corner.
std::vector<std::pair<int, int>> inkOf(const std::shared_ptr<const platform::gfx::Font>& font, const std::string& text)
{
    constexpr int margin = 4;
    platform::gfx::Size size = platform::text::textExtent(*font, text);
    platform::gfx::Surface surface(size.width + 2 * margin, size.height + 2 * margin, 0xFFFFFF);
    platform::gfx::MemoryDc dc(surface);
    dc.selectFont(font);
    dc.setTextColor(0);
    dc.setBkMode(platform::gfx::BkMode::Transparent);
    platform::text::textOut(dc, margin, margin, text);
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if ((surface.pixel(x, y) & 0xFFFFFF) == 0)
                ink.emplace_back(x - margin, y - margin);
    return ink;
}

TEST(AgendaRun, TheRowEditorShowsTheAccentsOverCapitalsAsTheyAreTyped)
{
    // The day view's editor laid over the 08:00 row (its font Arial 12, AGDForm.frm's "Valor")
    // with five accented capitals typed. The reference is the same text as the text layer draws
    // it apart in that face and size, split at the top of the capitals drawn without accents:
    // where the capitals' bodies lie in the editor, every pixel of their accents is drawn too.
    HeadlessRun run;
    ASSERT_EQ(run.play("date 1998-05-05 10:00\nwait 1500\n" + dayView
                      + "click 400 197\ntext \"\xc3\x89\xc3\x81\xc3\x95\xc3\x8d\xc3\x9a\"\nwait 100\n" + shot("typed"),
                  nullptr, { "Agenda" }),
        0);
    auto screen = platform::gfx::readPng((run.root / "shots" / "typed.png").string());
    ASSERT_TRUE(screen);

    auto font = platform::text::makeSystemFontProvider()->createFont({ .face = "Arial", .height = qelFontHeight(12, 96) });
    const std::vector<std::pair<int, int>> accented = inkOf(font, "\xc9\xc1\xd5\xcd\xda");
    const std::vector<std::pair<int, int>> plain = inkOf(font, "EAOIU");
    ASSERT_FALSE(plain.empty());
    const int capitalsTop = std::min_element(plain.begin(), plain.end(), [](auto& a, auto& b) { return a.second < b.second; })->second;
    std::vector<std::pair<int, int>> bodies, accents;
    for (const auto& pixel : accented)
        (pixel.second < capitalsTop ? accents : bodies).push_back(pixel);
    ASSERT_FALSE(accents.empty());

    auto dark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= screen->width() || y >= screen->height())
            return false;
        uint32_t p = screen->pixel(x, y);
        return (p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF) < 3 * 128;
    };
    // The editor covers the row's text column, about 297, 185 to 602, 205.
    std::optional<std::pair<int, int>> at;
    for (int y = 170; y < 205 && !at; ++y)
        for (int x = 290; x < 500 && !at; ++x)
            if (std::all_of(bodies.begin(), bodies.end(), [&](auto& p) { return dark(x + p.first, y + p.second); }))
                at = std::make_pair(x, y);
    ASSERT_TRUE(at) << "the capitals typed are not in the editor";
    size_t drawn = std::count_if(accents.begin(), accents.end(), [&](auto& p) { return dark(at->first + p.first, at->second + p.second); });
    EXPECT_EQ(drawn, accents.size()) << "of the accents' pixels, only these are drawn";
}

TEST(AgendaRun, AWeekCellShowsNoBlankEntriesAndMarksWhatItCuts)
{
    // "Semana", then the user's tab.
    front = {};
    HeadlessRun run;
    ASSERT_EQ(run.play(typing + "click 488 104\nwait 1500\nclick 244 104\nwait 300\nshot week\n", createApp, { "Agenda" }), 0);
    ASSERT_EQ(front.cells.size(), 5u) << "the week view was not in front";

    // Thursday 31 December: the meeting alone, first in its cell; no reminder.
    const Cell& thursday = front.cells["DayText5"];
    EXPECT_FALSE(thursday.disabled);
    EXPECT_EQ(thursday.lines, std::vector<std::string> { "11:00  Reuni\xe3o" }) << "the row of blanks shows as an entry";
    EXPECT_TRUE(front.cells["Texto5"].disabled) << "the blank reminder entry shows as a reminder";

    // Wednesday 30 December: more appointments than the cell shows, the last line shown ending
    // with the dots; the reminder typed, without the blank entry under it.
    const Cell& wednesday = front.cells["DayText4"];
    const std::vector<std::string> all { "08:00  Caf\xe9 com Ana", "09:00  Dentista", "10:00  Banco", "12:00  Almo\xe7o" };
    EXPECT_EQ(wednesday.pages, 1) << "lines laid out past the cell";
    ASSERT_GE(wednesday.lines.size(), 1u);
    ASSERT_LT(wednesday.lines.size(), all.size()) << "the four appointments fit: the cell cuts nothing";
    for (size_t i = 0; i + 1 < wednesday.lines.size(); ++i)
        EXPECT_EQ(wednesday.lines[i], all[i]);
    const std::string& last = wednesday.lines.back();
    ASSERT_GE(last.size(), 3u);
    EXPECT_EQ(last.substr(last.size() - 3), "...") << last << ": nothing shows that appointments are cut";
    EXPECT_EQ(all[wednesday.lines.size() - 1].rfind(last.substr(0, last.size() - 3), 0), 0u) << last;
    EXPECT_EQ(front.cells["Texto4"].lines, std::vector<std::string> { "Ligar" });

    // Tuesday 29 December: one appointment wider than the cell, cut after a whole word.
    const Cell& tuesday = front.cells["DayText3"];
    EXPECT_EQ(tuesday.pages, 1) << "lines laid out past the cell";
    std::string shown;
    for (const std::string& line : tuesday.lines)
        shown += line;
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
    // The lines' runs joined lose the blanks where the lines wrap: the words are compared.
    auto words = [](std::string text) {
        std::erase(text, ' ');
        return text;
    };
    std::string typed = words("07:00  Reuni\xe3o com a diretoria da escola sobre as f\xe9rias e o novo hor\xe1rio");
    std::string kept = words(shown.substr(0, shown.size() - 3));
    EXPECT_LT(kept.size(), typed.size()) << shown;
    EXPECT_EQ(typed.rfind(kept, 0), 0u) << shown;
}

TEST(AgendaRun, ThePrintedDayLeavesOutRowsAndRemindersOfBlanks)
{
    // Back to the 31st ("Next" twice) and "Imprimir": the print set-up takes the file's name.
    front = {};
    HeadlessRun run;
    ASSERT_EQ(run.play(typing + "click 72 104\nclick 72 104\nwait 300\nclick 558 452\ntext \"agenda\"\nkey Enter\nanswer 1\nwait 100\n",
                  createApp, { "Agenda" }),
        0);
    EXPECT_TRUE(fs::exists(run.root / "user" / "agenda.pdf"));
    const std::string& printed = front.printed;
    EXPECT_NE(printed.find("11:00\\li700\\tab Reuni\xe3o\\pard"), std::string::npos) << printed;
    // Every half hour has its line: 07:00 with nothing after its time.
    EXPECT_NE(printed.find("07:00\\li700\\tab \\pard"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Lembretes"), std::string::npos) << "a heading over no reminder: " << printed;
}

namespace {

// The rows of a day in text notation, [time, text] each, "" for a time's text none gives.
std::string rowsNotation(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string notation = "(list";
    for (const auto& [time, text] : rows)
        notation += " (list \"" + time + "\" \"" + text + "\")";
    return notation + ")";
}

// Writes the user's Agenda.DTT holding 5 May (key "124") alone, with these rows and the reminders
// REMINDERS gives in text notation, as a program keeping the format may store it.
void storeMay5(const fs::path& agenda, const std::vector<std::pair<std::string, std::string>>& rows,
    const std::string& reminders = "(list \"    \")")
{
    qel::test::qelcArchive(agenda,
        "(table (\"124\" (table (\"Compromissos\" " + rowsNotation(rows) + ") (\"Lembretes\" " + reminders + "))))");
    ASSERT_TRUE(fs::exists(agenda));
}

// A day's entry as qelc dumps it, on one line: each break and the indent after it a blank.
std::string dumpedDay(const fs::path& file, const std::string& key)
{
    std::string line;
    for (char c : qel::test::qelcDumpedEntry(qel::test::qelcDump(file), key)) {
        if (c == '\n')
            line += ' ';
        else if (c != ' ' || line.empty() || line.back() != ' ')
            line += c;
    }
    return line;
}

// The agenda alone on 5 May 1998 (the record "124"), its day view.
const std::string may5 = "date 1998-05-05 10:00\nwait 1500\nclick 336 104\nwait 1500\n";

} // namespace

// A day stored with fewer rows than its 34 half hours (the morning's ten, or 07:00 alone): the
// day view shows every half hour, and text typed at 12:00, below the stored rows, is saved there
// beside the stored ones.
TEST(AgendaRun, EveryHalfHourOfADayStoredWithFewerRowsIsTypedAndSaved)
{
    std::vector<std::pair<std::string, std::string>> morning;
    for (const char* time : { "07:00", "07:30", "08:00", "08:30", "09:00", "09:30", "10:00", "10:30", "11:00", "11:30" })
        morning.emplace_back(time, std::string(time) == "09:00" ? "DEZ" : "");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> rows;
        const char* stored;
    };
    const Case cases[] = {
        { "the morning's rows", morning, "(list \"09:00\" \"DEZ\")" },
        { "one row", { { "07:00", "UM" } }, "(list \"07:00\" \"UM\")" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        const fs::path agenda = run.root / "user" / "Agenda.DTT";
        ASSERT_NO_FATAL_FAILURE(storeMay5(agenda, c.rows));
        ASSERT_EQ(run.play(may5 + "click 400 357\ntext \"MEIO DIA\"\nkey Enter\nwait 100\n", createApp, { "Agenda" }), 0);
        const std::string day = dumpedDay(agenda, "124");
        EXPECT_NE(day.find("(list \"12:00\" \"MEIO DIA\")"), std::string::npos) << day;
        EXPECT_NE(day.find(c.stored), std::string::npos) << day;
    }
}

// A day stored with rows in an order of their own, by a program keeping the agenda's format:
// only 12:30's, or 12:30's beside one at a time that is none of the day's half hours. The day
// view shows each row at its own time (12:30's text in the row of 12:30, the rows 20 pixels
// apart from 07:00 at 157, read back from the picture as against a day stored with all 34 rows),
// and after text is typed at 09:00 the file holds each stored row at its time and the text typed
// at 09:00: every half hour, or, beside the odd row, which stays as it was, the rows stored.
TEST(AgendaRun, EachStoredRowShowsAndStaysAtItsOwnTime)
{
    std::vector<std::pair<std::string, std::string>> whole;
    for (int hour = 7; hour <= 23; ++hour) {
        for (const char* minutes : { ":00", ":30" }) {
            std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + minutes;
            whole.emplace_back(time, time == "12:30" ? "Almoco" : "");
        }
    }
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> rows;
        const char* kept;
    };
    const Case cases[] = {
        { "12:30 alone", { { "12:30", "Almoco" } }, nullptr },
        { "beside an odd time", { { "06:15", "Cedo" }, { "12:30", "Almoco" } }, "(list \"06:15\" \"Cedo\")" },
        { "all 34", whole, nullptr },
    };
    const std::string shown = may5 + "shot day\nclick 400 237\ntext \"Dentista\"\nkey Enter\nwait 100\n";
    std::map<std::string, std::optional<platform::gfx::Surface>> shots;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        const fs::path agenda = run.root / "user" / "Agenda.DTT";
        ASSERT_NO_FATAL_FAILURE(storeMay5(agenda, c.rows));
        ASSERT_EQ(run.play(shown, createApp, { "Agenda" }), 0);
        const std::string day = dumpedDay(agenda, "124");
        EXPECT_NE(day.find("(list \"12:30\" \"Almoco\")"), std::string::npos) << day;
        EXPECT_NE(day.find("(list \"09:00\" \"Dentista\")"), std::string::npos) << day;
        EXPECT_EQ(day.find("(list \"07:00\" \"Almoco\")"), std::string::npos) << day;
        if (c.kept) {
            EXPECT_NE(day.find(c.kept), std::string::npos) << day;
        } else {
            for (const auto& [time, text] : whole)
                EXPECT_NE(day.find("(list \"" + time + "\" "), std::string::npos) << time << " " << day;
        }
        shots[c.what] = platform::gfx::readPng((run.root / "shots" / "day.png").string());
    }
    // The rows' column (07:00 to 12:30) as drawn: each day as the day stored whole.
    const auto& a = shots["all 34"];
    ASSERT_TRUE(a);
    for (const char* what : { "12:30 alone", "beside an odd time" }) {
        const auto& b = shots[what];
        ASSERT_TRUE(b && b->width() == a->width() && b->height() == a->height()) << what;
        int apart = 0;
        for (int y = 147; y < 147 + 12 * 20; ++y) {
            for (int x = 300; x < 600; ++x)
                apart += (a->pixel(x, y) & 0xFFFFFF) != (b->pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
        EXPECT_EQ(apart, 0) << what;
    }
}

// A day whose reminders a program keeping the agenda's format stored without the blank entry
// that waits for the next one: a click below the last reminder, and text typed, adds a reminder
// after it, as on a day the program stored; both are saved.
TEST(AgendaRun, AReminderIsAddedAfterRemindersStoredWithoutABlankEntry)
{
    HeadlessRun run;
    const fs::path agenda = run.root / "user" / "Agenda.DTT";
    ASSERT_NO_FATAL_FAILURE(storeMay5(agenda, { { "07:00", "" } }, "(list \"Lembrete A\")"));
    ASSERT_EQ(run.play(may5 + "click 410 425\ntext \"Lembrete C\"\nkey Enter\nwait 100\n", createApp, { "Agenda" }), 0);
    const std::string day = dumpedDay(agenda, "124");
    EXPECT_NE(day.find("(\"Lembretes\" (list \"Lembrete A\" \"Lembrete C\""), std::string::npos) << day;
}

} // namespace agendaRunTest
