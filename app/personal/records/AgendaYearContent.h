#pragma once

// The agenda's content of a Gregorian year, computed from the agenda's rules: the fixed holidays,
// the feasts counted from Easter Sunday, the first days of the signs and the hours' offset of the
// moon's times. The disk builder writes its own year from it ("Agenda.dat", "agferiad.tbl",
// "agsignos.tbl", see AgendaRecords.h) and the rules themselves ("agregras.tbl"); the agenda's
// views compute from those rules any other year the clock gives. One computation serves both, so
// in every year each holiday, feast, sign and moon phase falls on its own date and weekday.
//
// Texts are cp1252, as the disk's.

#include "framework/runtime/Value.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// "Jan" .. "Dez" and "Dom" .. "Sab" (no accent): the abbreviations of dates and history entries.
extern const std::array<const char*, 12> agendaMonthAbbrev;
extern const std::array<const char*, 7> agendaWeekdayAbbrev;
// The moon's principal phases as the content names them ("Nova", "Crescente", "Cheia",
// "Minguante"), by MoonPhase; "Lua" + name is the day view's picture of the phase.
extern const std::array<const char*, 4> agendaPhaseNames;

// The Gregorian rule: every fourth year, but not the centuries that 400 does not divide.
bool agendaIsLeapYear(int32_t year);

// The years whose content can be computed. Why: the moon's times are given to the minute, and the
// difference between the astronomers' clock and the civil one (MoonPhases.cpp) is known to that
// precision from 1900 and foreseen to it until about 2200; further out it is a guess.
constexpr int32_t agendaFirstYear = 1900;
constexpr int32_t agendaLastYear = 2199;

// The date of Easter Sunday of a Gregorian year: month 1-12 and day.
void easterSunday(int32_t year, int32_t& month, int32_t& day);

struct AgendaFixedDay {
    int32_t month = 1; // 1-12
    int32_t day = 1;
    std::string name;
    // The years it is a holiday, as the law has it: from the first to the last, either open
    // (nothing: as far as the agenda's years go).
    std::optional<int32_t> firstYear;
    std::optional<int32_t> lastYear;

    bool heldIn(int32_t year) const { return (!firstYear || year >= *firstYear) && (!lastYear || year <= *lastYear); }
};

struct AgendaFeast {
    // Days from Easter Sunday (negative before it).
    int32_t fromEaster = 0;
    std::string name;
    bool holiday = false;
};

struct AgendaSign {
    int32_t month = 1; // 1-12: the sign's first day
    int32_t day = 1;
    std::string name;
    std::string abbreviation;
};

struct AgendaRules {
    // The year the disk's own content was written for.
    int32_t year = 0;
    // The hours of the times given (Brasília time, without summer time: -3).
    int32_t utcOffset = 0;
    std::vector<AgendaFixedDay> holidays;
    std::vector<AgendaFeast> feasts;
    std::vector<AgendaSign> signs;
};

// The rules of a table holding "Year", "UtcOffset", "Feriados" (list month day name [first
// [last]]: the years it is a holiday, each a year or nil for none), "Moveis" (list days name
// holiday?) and "Signos" (list month day name abbreviation), as agenda.tbl and agregras.tbl hold
// them. Nothing, with the reason in `error`, when a key is missing, a value is of the wrong kind,
// a holiday's last year comes before its first or a date could miss a year (29 February, a feast
// too far from Easter).
std::optional<AgendaRules> agendaRulesOf(const qelValue& table, std::string& error);

// The pictures of the icons shown on a day: a sign's first day (its index in the rules), a moon
// phase (MoonPhase), and both on one day.
std::string agendaSignIconName(size_t sign);
std::string agendaMoonIconName(int32_t phase);
std::string agendaSignAndMoonIconName(size_t sign, int32_t phase);

struct AgendaDayContent {
    int32_t month = 0; // 0-11
    int32_t day = 1;
    int32_t weekday = 0; // 0 = Sunday
    // "Qui, 01 Jan 1998".
    std::string label;
    // The last principal phase by the day's end (MoonPhase).
    int32_t phase = 0;
    // The holidays (those the year holds), feasts and the sign that begins, in the rules' order,
    // as rich text lines; empty when none.
    std::string text;
    // "Lua Cheia às 14h24" on a principal phase's day, else empty.
    std::string moonText;
};

struct AgendaYearContent {
    int32_t year = 0;
    // One per day of the year.
    std::vector<AgendaDayContent> days;
    // The phase in force at the end of the next year's first day: the moon of the record that a
    // common year keeps for a leap year's last day.
    int32_t phaseAfter = 0;
    // The days of the year that are holidays: the fixed ones the year holds, then the feasts, in
    // the rules' order.
    std::vector<int32_t> holidays;
    // The icon of each day that has one, by day of the year: a sign's first day, a principal
    // phase, or both.
    std::map<int32_t, std::string> icons;
};

// The content of a year between agendaFirstYear and agendaLastYear; nothing for another year.
std::optional<AgendaYearContent> agendaYearContent(const AgendaRules& rules, int32_t year);

// The content record of a day of the year as "Agenda.dat" holds it (AgendaRecords.h), with the
// day's "você sabia" text (empty when none). Why 366 records however long the year: a leap
// year's clock reads day 365 too, so the last record of a common year is an empty day.
constexpr int32_t agendaRecordCount = 366;
qelValue agendaContentRecord(const AgendaYearContent& content, int32_t dayOfYear, const std::string& fact);
