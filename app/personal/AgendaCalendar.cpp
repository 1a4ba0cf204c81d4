/*
 * Gregorian date arithmetic for the agenda, all of it through one count of days in which 1 January
 * of year 1 is day 0. AgendaYear::of builds a year's month lengths and the weekday each month
 * starts on, and date and dateOfDay turn a month and day, or a day of the year, into a full
 * AgendaDate against that table. The steps go through the day count or a month index and back,
 * refusing results outside agendaFirstYear .. agendaLastYear; the text parser and the perpetual
 * calendar check their input against the same month lengths.
 */
#include "app/personal/AgendaCalendar.h"

#include <cstring>

const std::array<const char*, 12> agendaMonthNames = { "janeiro", "fevereiro", "mar\xe7o", "abril", "maio", "junho",
    "julho", "agosto", "setembro", "outubro", "novembro", "dezembro" };

namespace {

constexpr std::array<int32_t, 12> commonMonthLength = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

// The remainder lies in 0 .. divisor - 1 for a positive divisor, so negative counts still map
// forward: modulo(-1, 7) is 6, where -1 % 7 is -1.
int32_t modulo(int64_t value, int32_t divisor)
{
    int64_t r = value % divisor;
    return int32_t(r < 0 ? r + divisor : r);
}

std::array<int32_t, 12> monthLengthsOf(int32_t year)
{
    std::array<int32_t, 12> lengths = commonMonthLength;
    if (agendaIsLeapYear(year))
        lengths[1] = 29;
    return lengths;
}

// Days from 1 January of year 1 to 1 January of `year`.
int64_t daysBefore(int64_t year)
{
    int64_t before = year - 1;
    // Adds the leap days of the whole years before: every fourth, less the centuries, plus every
    // 400th. For 2000, before = 1999 gives 729635 + 499 - 19 + 4 = 730119.
    return before * 365 + before / 4 - before / 100 + before / 400;
}

int64_t dayNumberOf(const AgendaDate& date)
{
    // Day 0 is 1 January of year 1, since dayOfYear counts from 0.
    return daysBefore(date.year) + date.dayOfYear;
}

AgendaDate dateOfDayNumber(int64_t number)
{
    // A first guess from the mean length of the Gregorian year, then the year that holds the day.
    int64_t year = number * 400 / 146097 + 1;
    // The guess may be a year off either way; the two loops settle on the year whose 1 January is
    // at or before the number and whose next 1 January is after it.
    while (daysBefore(year) > number)
        --year;
    while (daysBefore(year + 1) <= number)
        ++year;
    return AgendaYear::of(int32_t(year)).dateOfDay(int32_t(number - daysBefore(year)));
}

} // namespace

AgendaYear AgendaYear::of(int32_t year)
{
    AgendaYear result;
    result.year = year;
    result.monthLength = monthLengthsOf(year);
    // 1 January of year 1 was a Monday in the proleptic Gregorian calendar.
    result.firstWeekday[0] = modulo(daysBefore(year) + 1, 7);
    // Each month starts the previous month's length later in the week. For 2000, (730119 + 1) mod
    // 7 = 6 makes 1 January a Saturday, and February starts on (6 + 31) mod 7 = 2, a Tuesday.
    for (int m = 1; m < 12; ++m)
        result.firstWeekday[m] = modulo(int64_t(result.firstWeekday[m - 1]) + result.monthLength[m - 1], 7);
    return result;
}

int32_t AgendaYear::dayOfYear(int32_t month, int32_t day) const
{
    int32_t total = day - 1;
    // A month past 11 counts all twelve lengths, and the day is not checked against its month.
    for (int m = 0; m < month && m < 12; ++m)
        total += monthLength[m];
    return total;
}

int32_t AgendaYear::weekdayOf(int32_t month, int32_t day) const
{
    // A month out of range gives Sunday rather than reading past the table.
    if (month < 0 || month > 11)
        return 0;
    return modulo(int64_t(firstWeekday[month]) + day - 1, 7);
}

AgendaDate AgendaYear::date(int32_t month, int32_t day) const
{
    AgendaDate d;
    d.month = month < 0 ? 0 : month > 11 ? 11 : month;
    // The day is clamped after the month, against the clamped month's length: date(1, 31) in 2000
    // gives 29 February.
    d.day = day < 1 ? 1 : day > monthLength[d.month] ? monthLength[d.month] : day;
    d.dayOfYear = dayOfYear(d.month, d.day);
    d.weekday = weekdayOf(d.month, d.day);
    d.year = year;
    return d;
}

AgendaDate AgendaYear::dateOfDay(int32_t dayOfYear) const
{
    // Days out of range wrap into the year: 365 in a common year is 1 January again, and -1 is 31
    // December.
    int32_t rest = modulo(dayOfYear, length());
    int32_t month = 0;
    // For day 59 in 2000: 59 - 31 = 28 is under February's 29, so the result is month 1, day 29.
    while (month < 11 && rest >= monthLength[month])
        rest -= monthLength[month++];
    return date(month, rest + 1);
}

AgendaDate agendaFirstDate()
{
    return AgendaYear::of(agendaFirstYear).date(0, 1);
}

AgendaDate agendaLastDate()
{
    return AgendaYear::of(agendaLastYear).date(11, 31);
}

int32_t agendaClampYear(int32_t year)
{
    return year < agendaFirstYear ? agendaFirstYear : year > agendaLastYear ? agendaLastYear : year;
}

std::optional<AgendaDate> agendaStep(const AgendaDate& from, int32_t days)
{
    int64_t number = dayNumberOf(from) + days;
    // Both ends are compared as day numbers, so one step may cross any number of years.
    if (number < dayNumberOf(agendaFirstDate()) || number > dayNumberOf(agendaLastDate()))
        return std::nullopt;
    return dateOfDayNumber(number);
}

AgendaDate agendaStepWithin(const AgendaDate& from, int32_t days)
{
    if (std::optional<AgendaDate> date = agendaStep(from, days))
        return *date;
    // Out of range, the sign of the step chooses the end to stop at.
    return days < 0 ? agendaFirstDate() : agendaLastDate();
}

std::optional<AgendaDate> agendaStepMonths(const AgendaDate& from, int32_t months)
{
    int64_t index = int64_t(from.year) * 12 + from.month + months;
    // Floor division, because / rounds negative indexes toward zero.
    int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
    if (year < agendaFirstYear || year > agendaLastYear)
        return std::nullopt;
    // From 31 January 2000, one month on gives index 24001, year 2000, month 1, and date clamps
    // day 31 to 29.
    return AgendaYear::of(int32_t(year)).date(modulo(index, 12), from.day);
}

std::optional<AgendaDate> agendaDateOfText(std::string_view text, const AgendaYear& given)
{
    // Eleven characters reach the month abbreviation at 8 .. 10; shorter text has no month.
    if (text.size() < 11)
        return std::nullopt;
    // The year written from position 12, when it is one the agenda shows.
    AgendaYear year = given;
    if (text.size() >= 16 && text[11] == ' ') {
        int32_t written = 0;
        bool digits = true;
        for (size_t i = 12; i < 16; ++i) {
            digits = digits && text[i] >= '0' && text[i] <= '9';
            // A non-digit still feeds the sum but clears digits, so the written year is then
            // ignored.
            written = written * 10 + (text[i] - '0');
        }
        if (digits && written >= agendaFirstYear && written <= agendaLastYear)
            year = AgendaYear::of(written);
    }
    char a = text[5];
    char b = text[6];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return std::nullopt;
    int32_t day = (a - '0') * 10 + (b - '0');
    std::string_view abbrev = text.substr(8, 3);
    for (int32_t m = 0; m < 12; ++m) {
        if (abbrev == agendaMonthAbbrev[size_t(m)]) {
            // The day is checked against the chosen year, so day 29 of February fails in a common
            // year even though date would clamp it.
            if (day < 1 || day > year.monthLength[size_t(m)])
                return std::nullopt;
            return year.date(m, day);
        }
    }
    return std::nullopt;
}

std::optional<int32_t> calendarWeekdayOf(std::string_view typed)
{
    if (typed.size() != 10 || typed[2] != '/' || typed[5] != '/')
        return std::nullopt;
    // A non-digit gives -1, which every range check below refuses.
    auto number = [&](size_t at, size_t n) -> int32_t {
        int32_t value = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (typed[i] < '0' || typed[i] > '9')
                return -1;
            value = value * 10 + (typed[i] - '0');
        }
        return value;
    };
    int32_t day = number(0, 2);
    int32_t month = number(3, 2);
    int32_t year = number(6, 4);
    // Why 2999: the calendar's range of years, as the field's four digits are typed.
    if (year < 1 || year > 2999 || month < 1 || month > 12)
        return std::nullopt;
    std::array<int32_t, 12> lengths = monthLengthsOf(year);
    if (day < 1 || day > lengths[size_t(month - 1)])
        return std::nullopt;
    // Days since 1 January of year 1 (a Monday in the proleptic Gregorian calendar).
    int64_t days = daysBefore(year);
    for (int32_t m = 0; m < month - 1; ++m)
        days += lengths[size_t(m)];
    days += day - 1;
    // This is the same count as AgendaYear::of: 01/01/2000 gives days = 730119 and (730119 + 1)
    // mod 7 = 6, a Saturday.
    return modulo(days + 1, 7);
}
