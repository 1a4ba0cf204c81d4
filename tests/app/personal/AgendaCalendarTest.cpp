// The agenda's calendar against the C library's (timegm): every year's months, the steps across
// the new year and the agenda's two ends; dates from texts, month changes that clamp the day,
// and the perpetual calendar.

#include "app/personal/AgendaCalendar.h"
#include "tests/app/personal/CivilCalendar.h"

#include <gtest/gtest.h>

#include <array>

using agendatest::civil;
using agendatest::show;

TEST(AgendaCalendar, EveryYearIsTheCalendarTheCLibraryCounts)
{
    // Every month of every year the agenda covers: its first weekday and length; spot checks of
    // the Gregorian rule beside them.
    for (int32_t year = agendaFirstYear; year <= agendaLastYear; ++year) {
        AgendaYear calendar = AgendaYear::of(year);
        for (int32_t month = 0; month < 12; ++month) {
            AgendaDate first = civil(year, month, 1);
            ASSERT_EQ(calendar.firstWeekday[size_t(month)], first.weekday) << show(first);
            ASSERT_EQ(calendar.monthLength[size_t(month)], civil(year, month + 1, 0).day) << show(first);
            ASSERT_EQ(show(calendar.date(month, 1)), show(first));
        }
    }
    EXPECT_EQ(AgendaYear::of(2000).length(), 366);
    EXPECT_EQ(AgendaYear::of(1900).length(), 365);
    EXPECT_EQ(AgendaYear::of(2100).length(), 365);
    EXPECT_EQ(AgendaYear::of(2024).length(), 366);
}

TEST(AgendaCalendar, StepsCrossFromOneYearIntoTheNextAndStopAtTheAgendasEnds)
{
    // Over every new year the agenda covers, a day, a week and a month on and back.
    for (int32_t year = agendaFirstYear; year < agendaLastYear; ++year) {
        AgendaDate last = AgendaYear::of(year).date(11, 31);
        AgendaDate first = AgendaYear::of(year + 1).date(0, 1);
        ASSERT_EQ(show(agendaStep(last, 1)), show(civil(year, 11, 32))) << year;
        ASSERT_EQ(show(agendaStep(first, -1)), show(civil(year + 1, 0, 0))) << year;
        ASSERT_EQ(show(agendaStep(last, 7)), show(civil(year, 11, 38))) << year;
        ASSERT_EQ(show(agendaStep(first, -7)), show(civil(year + 1, 0, -6))) << year;
        ASSERT_EQ(show(agendaStepMonths(last, 1)), show(civil(year + 1, 0, 31))) << year;
        ASSERT_EQ(show(agendaStepMonths(first, -1)), show(civil(year, 11, 1))) << year;
    }
    // Long steps and month steps that clamp the day: 29 February 2024 a year of months on is 28
    // February 2025; 31 March 2023 a month back is 28 February.
    AgendaDate leapDay = AgendaYear::of(2024).date(1, 29);
    EXPECT_EQ(show(agendaStep(leapDay, 10000)), show(civil(2024, 1, 29 + 10000)));
    EXPECT_EQ(show(agendaStep(leapDay, -10000)), show(civil(2024, 1, 29 - 10000)));
    EXPECT_EQ(show(agendaStepMonths(leapDay, 12)), show(civil(2025, 1, 28)));
    EXPECT_EQ(show(agendaStepMonths(AgendaYear::of(2023).date(2, 31), -1)), show(civil(2023, 1, 28)));
    EXPECT_EQ(show(agendaStepMonths(leapDay, -1200)), show(civil(1924, 1, 29)));

    // The agenda's first day, 1 January 1900, and its last, 31 December 2199: no step beyond them,
    // and a step stopped at them.
    AgendaDate firstDay = agendaFirstDate();
    AgendaDate lastDay = agendaLastDate();
    EXPECT_EQ(show(firstDay), show(civil(1900, 0, 1)));
    EXPECT_EQ(show(lastDay), show(civil(2199, 11, 31)));
    EXPECT_FALSE(agendaStep(firstDay, -1));
    EXPECT_FALSE(agendaStep(lastDay, 1));
    EXPECT_FALSE(agendaStepMonths(firstDay, -1));
    EXPECT_FALSE(agendaStepMonths(lastDay, 1));
    EXPECT_EQ(show(agendaStep(lastDay, -1)), show(civil(2199, 11, 30)));
    EXPECT_EQ(show(agendaStepWithin(civil(1900, 0, 3), -7)), show(firstDay));
    EXPECT_EQ(show(agendaStepWithin(civil(2199, 11, 29), 7)), show(lastDay));
    EXPECT_EQ(show(agendaStepWithin(civil(1900, 0, 3), 7)), show(civil(1900, 0, 10)));
    EXPECT_EQ(agendaClampYear(1899), 1900);
    EXPECT_EQ(agendaClampYear(2200), 2199);
    EXPECT_EQ(agendaClampYear(1998), 1998);
}

TEST(AgendaCalendar, DatesFromTheWordSearchText)
{
    AgendaYear y1998 = AgendaYear::of(1998);
    auto date = agendaDateOfText("Ter, 05 Mai 1998", y1998);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->day, 5);
    EXPECT_EQ(date->month, 4);
    EXPECT_EQ(date->weekday, 2);
    EXPECT_EQ(date->dayOfYear, 124);
    for (const char* bad : { "Ter, 05 mai 1998", "Ter, 5 Mai 1998", "Ter, 31 Abr 1998", "Ter, 00 Mai 1998", "Ter" })
        EXPECT_FALSE(agendaDateOfText(bad, y1998)) << bad;
}

// A date's text names its year, and the date lies in it, whatever year the agenda was showing: a
// found day of the disk's year opens on that day and not on the same day of the clock's year.
// The weekday comes from the date, never from the text. A year the agenda does not show, or none
// written, leaves the date in the year given. The weekdays as `date -d` gives them.
TEST(AgendaCalendar, ADateTextIsInTheYearItNames)
{
    const struct {
        const char* text;
        int32_t given;
        int32_t year, month, day, weekday, dayOfYear;
    } cases[] = {
        // Carnival of 1998 read while the agenda shows 2005 (when 24 February was a Thursday).
        { "Ter, 24 Fev 1998", 2005, 1998, 1, 24, 2, 54 },
        { "Dom, 05 Mai 1996", 1998, 1996, 4, 5, 0, 125 },
        // 29 February of a leap year named while a common year shows.
        { "Sex, 29 Fev 2008", 1998, 2008, 1, 29, 5, 59 },
        // A weekday that does not agree with the date: the date's own.
        { "Seg, 25 Dez 1998", 2005, 1998, 11, 25, 5, 358 },
        // Outside the agenda's years, or no year: the year given.
        { "Qui, 05 Mai 1850", 1998, 1998, 4, 5, 2, 124 },
        { "Ter, 05 Mai 19x8", 1998, 1998, 4, 5, 2, 124 },
        { "Ter, 05 Mai", 1998, 1998, 4, 5, 2, 124 },
    };
    for (const auto& c : cases) {
        auto date = agendaDateOfText(c.text, AgendaYear::of(c.given));
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(date->year, c.year) << c.text;
        EXPECT_EQ(date->month, c.month) << c.text;
        EXPECT_EQ(date->day, c.day) << c.text;
        EXPECT_EQ(date->weekday, c.weekday) << c.text;
        EXPECT_EQ(date->dayOfYear, c.dayOfYear) << c.text;
    }
    // 29 February named in a year without it is no date.
    EXPECT_FALSE(agendaDateOfText("Dom, 29 Fev 1998", AgendaYear::of(2008)));
}

TEST(AgendaCalendar, MonthChangesClampTheDay)
{
    struct Case {
        AgendaYear year;
        int32_t month;
        int32_t day;
        AgendaDate expected;
    } cases[] = {
        { AgendaYear::of(1998), 1, 31, { 28, 1, 6, 58 } },
        { AgendaYear::of(2000), 1, 31, { 29, 1, 2, 59 } },
        { AgendaYear::of(1998), 3, 31, { 30, 3, 4, 119 } },
        { AgendaYear::of(1998), 11, 31, { 31, 11, 4, 364 } },
        { AgendaYear::of(2000), 11, 31, { 31, 11, 0, 365 } },
    };
    for (const auto& c : cases) {
        AgendaDate d = c.year.date(c.month, c.day);
        EXPECT_EQ(d.day, c.expected.day) << c.month;
        EXPECT_EQ(d.month, c.expected.month) << c.month;
        EXPECT_EQ(d.weekday, c.expected.weekday) << c.month;
        EXPECT_EQ(d.dayOfYear, c.expected.dayOfYear) << c.month;
    }
}

TEST(AgendaCalendar, ThePerpetualCalendar)
{
    struct Case {
        const char* typed;
        int32_t weekday; // -1: refused
    } cases[] = {
        { "01/01/1998", 4 }, { "01/01/2000", 6 }, { "01/01/2001", 1 }, { "01/01/2004", 4 }, { "01/01/2005", 6 },
        { "25/12/1998", 5 }, { "29/02/1996", 4 }, { "29/02/2000", 2 }, { "01/01/1900", 1 }, { "31/12/2999", 2 },
        { "01/01/0001", 1 }, { "29/02/1998", -1 }, { "31/04/1998", -1 }, { "1/2/1998", -1 }, { "01-02-1998", -1 },
        { "00/01/1998", -1 }, { "01/13/1998", -1 }, { "01/01/3000", -1 }, { "29/02/1900", -1 }, { "1a/02/1998", -1 },
        { "01/01/0000", -1 }, { "", -1 },
    };
    for (const auto& c : cases) {
        auto weekday = calendarWeekdayOf(c.typed);
        if (c.weekday < 0) {
            EXPECT_FALSE(weekday) << c.typed;
        } else {
            EXPECT_EQ(weekday.value_or(-1), c.weekday) << c.typed;
        }
    }
}
