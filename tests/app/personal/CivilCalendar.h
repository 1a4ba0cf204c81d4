#pragma once

// The C library's calendar, the agenda tests' reference: a date normalised by timegm (so day 32
// of December is 1 January of the next year, day 0 of January 31 December of the year before),
// with its weekday and day of the year.

#include "app/personal/AgendaCalendar.h"

#include <ctime>
#include <optional>
#include <string>

namespace agendatest {

inline AgendaDate civil(int32_t year, int32_t month, int32_t day)
{
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    time_t seconds = timegm(&tm);
    std::tm out {};
    gmtime_r(&seconds, &out);
    return { out.tm_mday, out.tm_mon, out.tm_wday, out.tm_yday, out.tm_year + 1900 };
}

inline std::string show(const AgendaDate& d)
{
    return std::to_string(d.day) + "/" + std::to_string(d.month + 1) + "/" + std::to_string(d.year) + " weekday "
        + std::to_string(d.weekday) + " day " + std::to_string(d.dayOfYear);
}

inline std::string show(const std::optional<AgendaDate>& d)
{
    return d ? show(*d) : "(none)";
}

} // namespace agendatest
