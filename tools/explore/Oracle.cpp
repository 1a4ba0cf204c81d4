#include "tools/explore/Oracle.h"

#include "platform/sys/Cp1252.h"
#include "platform/window/DrawnMessageBox.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace explore {

namespace {

    std::vector<std::string> linesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }

    // The first line holding the word, cut to a length that stays the same between runs of one
    // fault (addresses and sizes come later on sanitizer lines).
    std::string lineWith(const std::vector<std::string>& lines, const std::string& word, size_t keep = 120)
    {
        for (const std::string& line : lines)
            if (line.find(word) != std::string::npos)
                return line.substr(0, keep);
        return {};
    }

    std::string withoutFolders(const std::string& line)
    {
        std::istringstream in(line);
        std::string out;
        for (std::string word; in >> word;) {
            size_t slash = word.rfind('/');
            out += (out.empty() ? "" : " ") + (slash == std::string::npos ? word : word.substr(slash + 1));
        }
        return out;
    }

} // namespace

Fault faultOf(const RunOutcome& outcome)
{
    std::vector<std::string> lines = linesOf(outcome.errors);
    // What the run showed when its input ended, and its standard error's last line.
    auto cutSeen = [&] { return "input ended at " + outcome.cutMoment + (lines.empty() ? std::string() : "; " + lines.back().substr(0, 160)); };
    // A run that SIGTERM did not end is killed in the end: that is this fault, not a hang.
    if (outcome.terminated && !outcome.endedAfterSignal)
        return { "signal", "still running when the grace after SIGTERM ran out" };
    if (outcome.hung)
        return { "hang", "no answer within the guard, or still running after its input ended" };
    // Sanitizer lines name files by the build's folders: only their base names are kept.
    if (std::string summary = lineWith(lines, "SUMMARY: ", 400); !summary.empty())
        return { "sanitizer", withoutFolders(summary) };
    if (std::string report = lineWith(lines, "runtime error: ", 400); !report.empty())
        return { "sanitizer", withoutFolders(report) };
    // A run whose input ended may stop waiting (3) or quit (0); a signal is no status the
    // program gives.
    if (outcome.inputCut && outcome.status >= 128)
        return { "input ended", "the run ends by signal " + std::to_string(outcome.status - 128) + " (status "
                + std::to_string(outcome.status) + "), not with status 0 or 3", cutSeen() };
    if (std::string report = lineWith(lines, "terminate called"); !report.empty())
        return { "uncaught exception", report };
    if (std::string report = lineWith(lines, "est\xC3\xA1 danificado"); !report.empty())
        return { "damaged content file", report };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("[Exiting abnormally...]") == std::string::npos)
            continue;
        // The error's message is the line before.
        return { "internal error", i > 0 ? lines[i - 1].substr(0, 160) : std::string("(no message)") };
    }
    if (outcome.terminated) {
        if (outcome.status != 0)
            return { "signal", "exit status " + std::to_string(outcome.status) + " after SIGTERM" };
        if (!outcome.unreadableUserFiles.empty())
            return { "signal", "the user file " + outcome.unreadableUserFiles.front() + " does not read back after SIGTERM" };
    }
    // Status 1 where standard error could not be written (README): under a file-size limit, the
    // file it goes to in a run reaches the limit too.
    bool ended = outcome.status == 0 || (outcome.status == 1 && outcome.errorsCut);
    if (outcome.inputCut && !ended && outcome.status != 3)
        return { "input ended", "the run ends with status " + std::to_string(outcome.status) + ", not 0 or 3", cutSeen() };
    if (!ended && !(outcome.inputCut && outcome.status == 3))
        return { "exit status " + std::to_string(outcome.status), lines.empty() ? std::string() : lines.back().substr(0, 160) };
    if (!outcome.agendaDate.empty())
        return { "agenda date", "a view opened on the clock's day shows another month (" + outcome.agendaView + ")",
            outcome.agendaDate };
    if (!outcome.badBox.empty())
        return { "message box", outcome.badBox };
    if (!outcome.screenDifference.empty())
        return { "screen two ways", outcome.screenDifference + " differ between the state reached and it reached again",
            outcome.screenSeen };
    return {};
}

std::string boxTextTrouble(const std::string& text, uint32_t boxType)
{
    // A letter of two bytes in UTF-8 (from U+0080 to U+00FF, every accented letter of Portuguese)
    // read as cp1252 shows as "\xC2" or "\xC3" and a sign of 0x80-0xBF ("Ã§", "Ã£", "Â°"): no word
    // of the language has them together.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        auto lead = static_cast<unsigned char>(text[i]);
        auto next = static_cast<unsigned char>(text[i + 1]);
        if ((lead == 0xC2 || lead == 0xC3) && next >= 0x80 && next <= 0xBF)
            return "a box's text has letters encoded twice: \"" + platform::cp1252::toUtf8(text.substr(0, 120)) + "\"";
    }
    // Why 640 by 480: the window of every run.
    constexpr int windowWidth = 640;
    constexpr int windowHeight = 480;
    // The box lays itself out as the program's does; its fonts are not shared between threads.
    static std::mutex fonts;
    std::lock_guard<std::mutex> lock(fonts);
    platform::DrawnMessageBox box(text, "", boxType, { windowWidth, windowHeight });
    if (!box.showsWholeText())
        return "a box's text does not fit the window: \"" + platform::cp1252::toUtf8(text.substr(0, 120)) + "\"";
    return {};
}

namespace {

    // The month buttons of every agenda view, January first.
    constexpr std::array<const char*, 12> monthButtons
        = { "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez" };
    constexpr std::array<const char*, 7> weekdayNames
        = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

    std::chrono::year_month_day civil(const CalendarClock& day)
    {
        return std::chrono::year(day.year) / std::chrono::month(unsigned(day.month)) / std::chrono::day(unsigned(day.day));
    }

    std::string dayText(const CalendarClock& day)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
        return text;
    }

    // A whole number of exactly `digits` digits at `at` of the text; -1 otherwise.
    int digitsAt(const std::string& text, size_t at, size_t digits)
    {
        if (at + digits > text.size())
            return -1;
        int value = 0;
        for (size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    }

    bool inside(const platform::ScreenOffer::Area& area, int x, int y)
    {
        return x >= area.left && x < area.left + area.width && y >= area.top && y < area.top + area.height;
    }

} // namespace

std::optional<CalendarClock> clockOfDateLine(const std::string& line)
{
    std::istringstream in(line);
    std::string verb, date, time, more;
    in >> verb >> date >> time >> more;
    if (verb != "date" || !more.empty() || date.size() != 10 || date[4] != '-' || date[7] != '-')
        return std::nullopt;
    CalendarClock clock { digitsAt(date, 0, 4), digitsAt(date, 5, 2), digitsAt(date, 8, 2) };
    if (!time.empty()) {
        int hour = digitsAt(time, 0, 2);
        int minute = digitsAt(time, 3, 2);
        if (time.size() != 5 || time[2] != ':' || hour < 0 || hour > 23 || minute < 0 || minute > 59)
            return std::nullopt;
        clock.minuteOfDay = hour * 60 + minute;
    }
    if (clock.year < 1 || clock.month < 1 || clock.day < 1 || !civil(clock).ok())
        return std::nullopt;
    return clock;
}

std::string dateLine(const CalendarClock& day)
{
    return "date " + dayText(day);
}

std::optional<CalendarClock> clockDayAfter(const CalendarClock& set, int64_t elapsedMs)
{
    // Why an hour: a daylight-saving change moves the local clock by one hour at most.
    constexpr int64_t margin = 60;
    int64_t minutes = set.minuteOfDay + elapsedMs / 60000;
    int64_t intoDay = minutes % 1440;
    if (elapsedMs < 0 || intoDay < margin || intoDay >= 1440 - margin)
        return std::nullopt;
    std::chrono::year_month_day day { std::chrono::sys_days(civil(set)) + std::chrono::days(minutes / 1440) };
    return CalendarClock { int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())), int(intoDay) };
}

bool isAgendaView(const std::string& form)
{
    return form == "AgenMesForm" || form == "AgenDiaForm" || form == "AgenSemanaForm";
}

bool isMonthButton(const std::string& control)
{
    return std::find(monthButtons.begin(), monthButtons.end(), control) != monthButtons.end();
}

bool opensAgendaToday(const platform::ScreenOffer& offer, const std::string& line)
{
    if (offer.form != "MainForm" && offer.form.rfind("PopUpMenu", 0) != 0)
        return false;
    std::istringstream in(line);
    std::string verb;
    int x = 0, y = 0;
    if (!(in >> verb >> x >> y) || (verb != "click" && verb != "dblclick"))
        return false;
    for (const platform::ScreenOffer::Area& area : offer.areas)
        if (inside(area, x, y))
            // The first area holding the point is the one the press reaches.
            return area.name == "Agenda";
    return false;
}

namespace {

    // The months (1-12) whose buttons the view leaves out: the one it marks.
    std::vector<int> markedMonths(const std::set<std::string>& offered)
    {
        std::vector<int> marked;
        for (int m = 0; m < 12; ++m)
            if (!offered.count(monthButtons[size_t(m)]))
                marked.push_back(m + 1);
        return marked;
    }

    std::set<std::string> offeredNames(const platform::ScreenOffer& offer)
    {
        std::set<std::string> offered;
        for (const platform::ScreenOffer::Area& area : offer.areas)
            offered.insert(area.name);
        return offered;
    }

} // namespace

bool agendaShowsItsMonth(const platform::ScreenOffer& offer)
{
    return !markedMonths(offeredNames(offer)).empty();
}

std::string agendaDateMismatch(const platform::ScreenOffer& offer, const CalendarClock& day)
{
    std::set<std::string> offered = offeredNames(offer);
    std::vector<int> marked = markedMonths(offered);
    std::string opened = "the agenda opened on " + dayText(day) + " (" + offer.form + ")";
    if (marked.size() != 1)
        return opened + " marks " + std::to_string(marked.size()) + " months";
    if (marked.front() != day.month)
        return opened + " shows " + monthButtons[size_t(marked.front() - 1)];
    if (offer.form != "AgenMesForm")
        return {};
    // The month view's cells "Spot1" on, from Sunday: the days of the month are offered, the
    // places before the 1st and after the last day are not.
    std::vector<int> cells;
    for (const std::string& name : offered)
        if (name.rfind("Spot", 0) == 0 && name.size() > 4 && digitsAt(name, 4, name.size() - 4) > 0)
            cells.push_back(digitsAt(name, 4, name.size() - 4));
    std::sort(cells.begin(), cells.end());
    CalendarClock first = day;
    first.day = 1;
    unsigned firstWeekday = std::chrono::weekday(std::chrono::sys_days(civil(first))).c_encoding();
    auto length = unsigned((std::chrono::year(day.year) / std::chrono::month(unsigned(day.month)) / std::chrono::last).day());
    std::vector<int> expected;
    for (unsigned d = 1; d <= length; ++d)
        expected.push_back(int(firstWeekday + d));
    if (cells == expected)
        return {};
    std::string shown = cells.empty() ? std::string("no days")
                                      : std::to_string(cells.size()) + " days from " + weekdayNames[size_t(cells.front() - 1) % 7];
    return opened + " shows " + shown + ", not " + std::to_string(length) + " from " + weekdayNames[firstWeekday];
}

} // namespace explore
