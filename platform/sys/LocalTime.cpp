#include "platform/sys/LocalTime.h"

#include <ctime>
#include <time.h>

// Why: the calendar's moments from 1900 to 2199 (and the machine's clock after January 2038) lie
// outside what 32 bits of seconds count.
static_assert(sizeof(time_t) >= 8, "time_t must count seconds in 64 bits");

namespace platform {

namespace {

    // The set calendar clock in milliseconds since 1970, when one is set.
    std::optional<int64_t> calendarClockMs;

} // namespace

int64_t currentTimeSeconds()
{
    // Rounded down, before 1970 too: -0.5 s is the second -1, not 0.
    if (calendarClockMs)
        return *calendarClockMs / 1000 - (*calendarClockMs % 1000 < 0 ? 1 : 0);
    return int64_t(std::time(nullptr));
}

void setCalendarClock(std::optional<int64_t> seconds)
{
    calendarClockMs = seconds ? std::optional<int64_t>(*seconds * 1000) : std::nullopt;
}

void advanceCalendarClock(uint32_t milliseconds)
{
    if (calendarClockMs)
        *calendarClockMs += milliseconds;
}

std::optional<int64_t> localMoment(int year, int month, int day, int hour, int minute)
{
    // Why: a date is written with four digits, and years before 1 are no calendar's; time_t has
    // 64 bits, so every such year has its moment (the agenda's run from 1900 to 2199).
    if (year < 1 || year > 9999 || month < 0 || month > 11 || day < 1 || day > 31 || hour < 0 || hour > 23
        || minute < 0 || minute > 59)
        return std::nullopt;
    tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_isdst = -1;
    time_t t = mktime(&parts);
    // mktime carries an impossible day into the next month: such a date is refused.
    if (t == time_t(-1) || parts.tm_mday != day || parts.tm_mon != month)
        return std::nullopt;
    return int64_t(t);
}

std::optional<LocalTime> localTime(int64_t seconds)
{
    time_t t = time_t(seconds);
    tm parts {};
    if (!localtime_r(&t, &parts))
        return std::nullopt;
    LocalTime result;
    result.second = parts.tm_sec;
    result.minute = parts.tm_min;
    result.hour = parts.tm_hour;
    result.day = parts.tm_mday;
    result.month = parts.tm_mon;
    result.year = parts.tm_year + 1900;
    result.weekDay = parts.tm_wday;
    result.yearDay = parts.tm_yday;
    if (parts.tm_isdst > 0)
        result.daylightSaving = true;
    else if (parts.tm_isdst == 0)
        result.daylightSaving = false;
    return result;
}

} // namespace platform
