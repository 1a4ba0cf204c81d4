#pragma once

// The agenda's calendar: the Gregorian calendar of the years the agenda covers, agendaFirstYear
// to agendaLastYear (AgendaYearContent.h: the years the almanac's content can be computed for).
// A date carries its year; inside it a day is also its day of the year counted from 0 (1 January
// is 0), months run 0 = January to 11 and weekdays 0 = Sunday to 6. Every view steps through the
// one calendar (agendaStep), so a date has one day of the year and one weekday however it is
// reached, and the steps cross from one year into the next. The user's days carry no year: their
// records are keyed by day and month (agendaRecordKey, AgendaFile.h), so they come back on their
// dates in every year; the almanac's content shown on a day (holidays, feasts, signs, the moon)
// is the day's own year's (AgendaContent.h).

#include "app/personal/records/AgendaYearContent.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// "janeiro" .. "dezembro": the months' names in a date written out ("12 de dezembro de 1998").
extern const std::array<const char*, 12> agendaMonthNames;

struct AgendaDate {
    int32_t day = 0; // 1 .. 31
    int32_t month = 0; // 0 .. 11
    int32_t weekday = 0; // 0 = Sunday .. 6
    int32_t dayOfYear = 0; // from 0
    int32_t year = 0;
};

// One year of the calendar: its number, its month lengths and the weekday each month begins on.
struct AgendaYear {
    int32_t year = 0;
    std::array<int32_t, 12> monthLength {};
    std::array<int32_t, 12> firstWeekday {};

    // The year `year` of the Gregorian calendar (February's length by its rule: every fourth
    // year, but not the centuries that 400 does not divide).
    static AgendaYear of(int32_t year);

    int32_t length() const { return monthLength[1] == 29 ? 366 : 365; }
    // The day of the year of day `day` of `month` (both taken as they are).
    int32_t dayOfYear(int32_t month, int32_t day) const;
    int32_t weekdayOf(int32_t month, int32_t day) const;
    // The date of a month and day: the day clamped to 1 .. the month's length.
    AgendaDate date(int32_t month, int32_t day) const;
    // The date of a day of the year (taken into 0 .. length - 1).
    AgendaDate dateOfDay(int32_t dayOfYear) const;
};

// The first and last days the agenda shows: 1 January of agendaFirstYear, 31 December of
// agendaLastYear.
AgendaDate agendaFirstDate();
AgendaDate agendaLastDate();
// A year brought into the agenda's years.
int32_t agendaClampYear(int32_t year);
// The date `days` days on (or back, when negative), across the years; nothing when that day lies
// outside the agenda's years.
std::optional<AgendaDate> agendaStep(const AgendaDate& from, int32_t days);
// The date `days` days on or back, stopped at the agenda's first or last day.
AgendaDate agendaStepWithin(const AgendaDate& from, int32_t days);
// The same day (clamped to the month's length) `months` months on or back, across the years;
// nothing when that month lies outside the agenda's years.
std::optional<AgendaDate> agendaStepMonths(const AgendaDate& from, int32_t months);

// The date of a text "Ter, 05 Mai 1998": the day from the two characters at 5, the month from the
// abbreviation at 8, the year from the four digits at 12 when the agenda shows that year, else
// the year given (the word search's days are those of the disk's year, whatever year the clock
// gives); nothing when the text has no such day and month, or the year no such day. The weekday
// written in the text is not used: it is the date's.
std::optional<AgendaDate> agendaDateOfText(std::string_view text, const AgendaYear& year);

// The perpetual calendar: the weekday (0 = Sunday) of a date typed as "dd/mm/yyyy" (exactly ten
// characters, two slashes, digits only, year 1 .. 2999, a day the month has under the
// Gregorian rule); nothing for anything else.
std::optional<int32_t> calendarWeekdayOf(std::string_view typed);
// What a date that calendarWeekdayOf refuses is told with.
inline constexpr const char* invalidDateMessage = "Data Inv\xe1lida!!!";
