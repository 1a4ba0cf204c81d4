#include "app/personal/records/AgendaYearContent.h"

#include "app/personal/records/AgendaRecords.h"
#include "app/personal/records/MoonPhases.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <cmath>
#include <cstdio>

const std::array<const char*, 12> agendaMonthAbbrev
    = { "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez" };
const std::array<const char*, 7> agendaWeekdayAbbrev = { "Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab" };
const std::array<const char*, 4> agendaPhaseNames = { "Nova", "Crescente", "Cheia", "Minguante" };

namespace {

constexpr std::array<int32_t, 12> commonMonthLength = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

// Why these: Easter Sunday falls between 22 March (day 80 of a common year) and 25 April (day 115
// of a leap year), so a feast no further from it than this falls within its year in every year.
constexpr int32_t earliestFeast = -80;
constexpr int32_t latestFeast = 364 - 115;

// Why: an offset beyond these is no place on Earth.
constexpr int32_t westmostOffset = -12;
constexpr int32_t eastmostOffset = 14;

qelValue field(const qelValue& table, const char* key)
{
    qelTableObject* object = qelTableOf(table);
    return object ? object->get(key) : qelNil;
}

// Reads the rules' rows, each a list of at least `width` elements; the first failure is kept
// in `error`.
struct RuleReader {
    std::string error;

    bool fail(const std::string& why)
    {
        if (error.empty())
            error = why;
        return false;
    }

    bool number(const qelValue& value, const std::string& what, int32_t low, int32_t high, int32_t& out)
    {
        if (value.type() != QEL_INT_TYPE)
            return fail(what + " must be a whole number");
        out = value.payload();
        if (out < low || out > high)
            return fail(what + " must lie between " + std::to_string(low) + " and " + std::to_string(high));
        return true;
    }

    bool text(const qelValue& value, const std::string& what, std::string& out)
    {
        if (!value.isString())
            return fail(what + " must be a text");
        out = qelCString(value);
        return true;
    }

    // A year (of four digits at most, as dates are written), or nil for none.
    bool optionalYear(const qelValue& value, const std::string& what, std::optional<int32_t>& out)
    {
        if (value.isNil())
            return true;
        int32_t year = 0;
        if (!number(value, what, 1, 9999, year))
            return false;
        out = year;
        return true;
    }

    // A month and day that every year has (no 29 February).
    bool date(const qelValue& row, const std::string& what, int32_t& month, int32_t& day)
    {
        return number(qelGet(row, 0), what + "'s month", 1, 12, month)
            && number(qelGet(row, 1), what + "'s day", 1, commonMonthLength[size_t(month - 1)], day);
    }

    // The rows of a list under the key, each a list of at least `width` elements.
    std::vector<qelValue> rows(const qelValue& table, const char* key, int32_t width)
    {
        qelValue list = field(table, key);
        if (list.type() != QEL_LIST_TYPE) {
            fail(std::string("\"") + key + "\" must be a list");
            return {};
        }
        std::vector<qelValue> out;
        for (int32_t i = 0; i < qelCount(list); ++i) {
            qelValue row = qelGet(list, i);
            if (row.type() != QEL_LIST_TYPE || qelCount(row) < width) {
                fail(std::string("each row of \"") + key + "\" must be a list of " + std::to_string(width) + " values");
                return {};
            }
            out.push_back(row);
        }
        return out;
    }
};

// The minutes of a moment into the local days of `year`: the day of the year (-1 before it, the
// year's length after it) and the minutes into that day.
struct LocalMoment {
    int32_t dayOfYear;
    int32_t minutes;
};

LocalMoment localMoment(double julianDay, int32_t utcOffsetHours, int32_t year)
{
    // Rounded to the minute before the day is taken.
    double minutes = std::floor((julianDay - julianDayOf(year, 1, 1)) * 1440.0 + utcOffsetHours * 60.0 + 0.5);
    int32_t whole = int32_t(minutes);
    int32_t day = whole >= 0 ? whole / 1440 : -((-whole + 1439) / 1440);
    return { day, whole - day * 1440 };
}

qelValue cp(const std::string& text)
{
    return qelStringValueN(text.data(), int32_t(text.size()));
}

} // namespace

bool agendaIsLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void easterSunday(int32_t year, int32_t& month, int32_t& day)
{
    // The Gregorian computus (the anonymous algorithm of 1876).
    int32_t a = year % 19;
    int32_t b = year / 100;
    int32_t c = year % 100;
    int32_t d = b / 4;
    int32_t e = b % 4;
    int32_t f = (b + 8) / 25;
    int32_t g = (b - f + 1) / 3;
    int32_t h = (19 * a + b - d - g + 15) % 30;
    int32_t i = c / 4;
    int32_t k = c % 4;
    int32_t l = (32 + 2 * e + 2 * i - h - k) % 7;
    int32_t m = (a + 11 * h + 22 * l) / 451;
    month = (h + l - 7 * m + 114) / 31;
    day = (h + l - 7 * m + 114) % 31 + 1;
}

std::optional<AgendaRules> agendaRulesOf(const qelValue& table, std::string& error)
{
    RuleReader read;
    AgendaRules rules;
    if (table.type() != QEL_TABLE_TYPE) {
        error = "the agenda's rules must be a table";
        return std::nullopt;
    }
    read.number(field(table, "Year"), "\"Year\"", agendaFirstYear, agendaLastYear, rules.year);
    read.number(field(table, "UtcOffset"), "\"UtcOffset\"", westmostOffset, eastmostOffset, rules.utcOffset);
    for (const qelValue& row : read.rows(table, "Feriados", 3)) {
        AgendaFixedDay holiday;
        // Past the row's end the years read as nil: open.
        auto element = [&](int32_t i) { return i < qelCount(row) ? qelGet(row, i) : qelNil; };
        if (read.date(row, "a holiday", holiday.month, holiday.day) && read.text(qelGet(row, 2), "a holiday's name", holiday.name)
            && read.optionalYear(element(3), "a holiday's first year", holiday.firstYear)
            && read.optionalYear(element(4), "a holiday's last year", holiday.lastYear)) {
            if (holiday.firstYear && holiday.lastYear && *holiday.lastYear < *holiday.firstYear)
                read.fail("a holiday's last year must not come before its first");
            else
                rules.holidays.push_back(holiday);
        }
    }
    for (const qelValue& row : read.rows(table, "Moveis", 3)) {
        AgendaFeast feast;
        if (read.number(qelGet(row, 0), "a feast's distance from Easter", earliestFeast, latestFeast, feast.fromEaster)
            && read.text(qelGet(row, 1), "a feast's name", feast.name)) {
            feast.holiday = qelIsTrue(qelGet(row, 2));
            rules.feasts.push_back(feast);
        }
    }
    for (const qelValue& row : read.rows(table, "Signos", 4)) {
        AgendaSign sign;
        if (read.date(row, "a sign", sign.month, sign.day) && read.text(qelGet(row, 2), "a sign's name", sign.name)
            && read.text(qelGet(row, 3), "a sign's abbreviation", sign.abbreviation))
            rules.signs.push_back(sign);
    }
    if (!read.error.empty()) {
        error = read.error;
        return std::nullopt;
    }
    return rules;
}

std::string agendaSignIconName(size_t sign)
{
    return "agico_sig" + std::to_string(sign + 1) + ".bmp";
}

std::string agendaMoonIconName(int32_t phase)
{
    return "agico_lua" + std::to_string(phase) + ".bmp";
}

std::string agendaSignAndMoonIconName(size_t sign, int32_t phase)
{
    return "agico_sig" + std::to_string(sign + 1) + "_lua" + std::to_string(phase) + ".bmp";
}

std::optional<AgendaYearContent> agendaYearContent(const AgendaRules& rules, int32_t year)
{
    if (year < agendaFirstYear || year > agendaLastYear)
        return std::nullopt;
    AgendaYearContent content;
    content.year = year;
    std::array<int32_t, 12> lengths = commonMonthLength;
    if (agendaIsLeapYear(year))
        lengths[1] = 29;
    // 0h UT of 1 January; the Julian day + 1.5 counts weekdays from Sunday.
    int64_t first = int64_t(std::floor(julianDayOf(year, 1, 1) + 1.5));
    std::array<int32_t, 12> monthStart {};
    for (int32_t m = 0; m < 12; ++m) {
        monthStart[size_t(m)] = int32_t(content.days.size());
        for (int32_t d = 1; d <= lengths[size_t(m)]; ++d) {
            AgendaDayContent day;
            day.month = m;
            day.day = d;
            day.weekday = int32_t((first + int64_t(content.days.size())) % 7);
            char label[32];
            std::snprintf(label, sizeof label, "%s, %02d %s %04d", agendaWeekdayAbbrev[size_t(day.weekday)], d,
                agendaMonthAbbrev[size_t(m)], year);
            day.label = label;
            content.days.push_back(day);
        }
    }
    int32_t length = int32_t(content.days.size());
    auto dayOfYear = [&](int32_t month, int32_t day) { return monthStart[size_t(month - 1)] + day - 1; };
    auto addText = [&](int32_t n, const std::string& text) {
        std::string& t = content.days[size_t(n)].text;
        t += (t.empty() ? "" : "\\par ") + text;
    };

    for (const AgendaFixedDay& holiday : rules.holidays) {
        if (!holiday.heldIn(year))
            continue;
        int32_t n = dayOfYear(holiday.month, holiday.day);
        addText(n, holiday.name);
        content.holidays.push_back(n);
    }
    int32_t easterMonth = 0;
    int32_t easterDay = 0;
    easterSunday(year, easterMonth, easterDay);
    int32_t easter = dayOfYear(easterMonth, easterDay);
    for (const AgendaFeast& feast : rules.feasts) {
        int32_t n = easter + feast.fromEaster;
        addText(n, feast.name);
        if (feast.holiday)
            content.holidays.push_back(n);
    }
    std::map<int32_t, size_t> signOfDay;
    for (size_t i = 0; i < rules.signs.size(); ++i) {
        int32_t n = dayOfYear(rules.signs[i].month, rules.signs[i].day);
        addText(n, "In\xed" "cio do signo de " + rules.signs[i].name);
        content.icons[n] = agendaSignIconName(i);
        signOfDay[n] = i;
    }

    // The moon: the phase in force at each day's end, and the day's own phase with its time.
    // The phases of the years around it reach the days that the offset moves across the year's
    // ends, and the phase in force on 1 January.
    std::vector<MoonEvent> events = moonPhasesOfYear(year - 1);
    for (int32_t y : { year, year + 1 }) {
        std::vector<MoonEvent> more = moonPhasesOfYear(y);
        events.insert(events.end(), more.begin(), more.end());
    }
    int32_t current = -1;
    size_t next = 0;
    for (int32_t n = 0; n <= length; ++n) {
        while (next < events.size()) {
            LocalMoment at = localMoment(events[next].julianDay, rules.utcOffset, year);
            if (at.dayOfYear > n)
                break;
            current = int32_t(events[next].phase);
            if (at.dayOfYear == n && n < length) {
                char when[16];
                std::snprintf(when, sizeof when, "%02dh%02d", at.minutes / 60, at.minutes % 60);
                content.days[size_t(n)].moonText = std::string("Lua ") + agendaPhaseNames[size_t(current)] + " \xe0s " + when;
                auto sign = signOfDay.find(n);
                if (sign == signOfDay.end()) {
                    content.icons[n] = agendaMoonIconName(current);
                } else {
                    content.icons[n] = agendaSignAndMoonIconName(sign->second, current);
                }
            }
            ++next;
        }
        int32_t phase = current < 0 ? 0 : current;
        if (n < length)
            content.days[size_t(n)].phase = phase;
        else
            content.phaseAfter = phase;
    }
    return content;
}

qelValue agendaContentRecord(const AgendaYearContent& content, int32_t dayOfYear, const std::string& fact)
{
    std::vector<qelValue> fields(agendarecord::elementCount);
    fields[agendarecord::dayElement] = qelMakeInt(dayOfYear);
    if (dayOfYear < 0 || dayOfYear >= int32_t(content.days.size())) {
        fields[agendarecord::dateElement] = qelEmptyString();
        fields[agendarecord::moonPhaseElement] = cp(agendaPhaseNames[size_t(content.phaseAfter)]);
        fields[agendarecord::moonTextElement] = qelEmptyString();
        fields[agendarecord::factFlagElement] = qelMakeInt(0);
        fields[agendarecord::factElement] = qelEmptyString();
    } else {
        const AgendaDayContent& day = content.days[size_t(dayOfYear)];
        fields[agendarecord::dateElement] = cp(day.label);
        fields[agendarecord::moonPhaseElement] = cp(agendaPhaseNames[size_t(day.phase)]);
        fields[agendarecord::dayTextElement] = day.text.empty() ? qelNil : cp(day.text);
        fields[agendarecord::moonTextElement] = cp(day.moonText);
        fields[agendarecord::factFlagElement] = qelMakeInt(fact.empty() ? 0 : agendarecord::hasFact);
        fields[agendarecord::factElement] = cp(fact);
    }
    qelValue record = qelMakeList(agendarecord::elementCount, 100, QEL_GENERAL_LIST);
    for (const qelValue& element : fields)
        qelListObjectOf(record)->append(element);
    return record;
}
