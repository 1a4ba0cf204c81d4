// The agenda's content of any year, computed from the rules the disk carries (agregras.tbl): the
// fixed holidays and the feasts counted from Easter on their dates and weekdays, the signs' first
// days and the moon's phases at the minute the published tables give (in Brasília time, UTC-3),
// over years common and leap, centuries included; the disk's own year computed again gives the
// disk's records.

#include "app/personal/records/AgendaRecords.h"
#include "app/personal/records/AgendaYearContent.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextNotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path media()
{
    return fs::path(QEL_DISK_ROOT) / "disk" / "Media";
}

AgendaRules diskRules()
{
    std::ifstream in(media() / agendaRulesFileName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    std::optional<AgendaRules> rules = agendaRulesOf(qelDecodeText(qelStringValueN(text.data(), int32_t(text.size()))), error);
    EXPECT_TRUE(rules) << error;
    return rules.value_or(AgendaRules {});
}

// The day of the year of a date (month 1-12) in the content; -1 when the year has no such day.
int32_t dayOf(const AgendaYearContent& content, int32_t month, int32_t day)
{
    for (size_t n = 0; n < content.days.size(); ++n) {
        if (content.days[n].month == month - 1 && content.days[n].day == day)
            return int32_t(n);
    }
    return -1;
}

struct Date {
    int32_t month; // 1-12
    int32_t day;
};

struct YearCase {
    int32_t year;
    int32_t length;
    Date carnaval; // a Tuesday
    Date goodFriday;
    Date easter;
    Date corpusChristi; // a Thursday
    int32_t tiradentesWeekday;
    // A principal phase: its day and its text (none for a year without a published time here).
    Date moonDay;
    const char* moonText;
};

} // namespace

TEST(AgendaYearContent, HolidaysFeastsSignsAndMoonFallOnTheirDatesInEveryYear)
{
    // Easter: 12 Apr 1998, 23 Apr 2000, 31 Mar 2024, 5 Apr 2026, 28 Mar 2100. The moon's
    // published universal times: full moon 12 Jan 1998 17:24; full moon (the total lunar eclipse)
    // 21 Jan 2000 04:40; new moon (the total solar eclipse) 8 Apr 2024 18:21; full moon 18 Sep
    // 2024 02:34, still the 17th in Brasília; full moon (the total lunar eclipse) 3 Mar 2026 11:38.
    const YearCase cases[] = {
        { 1998, 365, { 2, 24 }, { 4, 10 }, { 4, 12 }, { 6, 11 }, 2, { 1, 12 }, "Lua Cheia \xe0s 14h24" },
        { 2000, 366, { 3, 7 }, { 4, 21 }, { 4, 23 }, { 6, 22 }, 5, { 1, 21 }, "Lua Cheia \xe0s 01h40" },
        { 2024, 366, { 2, 13 }, { 3, 29 }, { 3, 31 }, { 5, 30 }, 0, { 4, 8 }, "Lua Nova \xe0s 15h21" },
        { 2024, 366, { 2, 13 }, { 3, 29 }, { 3, 31 }, { 5, 30 }, 0, { 9, 17 }, "Lua Cheia \xe0s 23h34" },
        { 2026, 365, { 2, 17 }, { 4, 3 }, { 4, 5 }, { 6, 4 }, 2, { 3, 3 }, "Lua Cheia \xe0s 08h38" },
        { 2100, 365, { 2, 9 }, { 3, 26 }, { 3, 28 }, { 5, 27 }, 3, { 0, 0 }, nullptr },
    };
    AgendaRules rules = diskRules();
    for (const YearCase& c : cases) {
        SCOPED_TRACE(c.year);
        std::optional<AgendaYearContent> content = agendaYearContent(rules, c.year);
        ASSERT_TRUE(content);
        ASSERT_EQ(int32_t(content->days.size()), c.length);
        auto textOn = [&](Date date) {
            int32_t n = dayOf(*content, date.month, date.day);
            return n < 0 ? std::string("(no such day)") : content->days[size_t(n)].text;
        };
        auto isHoliday = [&](Date date) {
            int32_t n = dayOf(*content, date.month, date.day);
            return std::find(content->holidays.begin(), content->holidays.end(), n) != content->holidays.end();
        };
        auto weekday = [&](Date date) { return content->days[size_t(dayOf(*content, date.month, date.day))].weekday; };
        struct Feast {
            Date date;
            const char* name;
            int32_t weekday;
            bool holiday;
        } feasts[] = { { c.carnaval, "Carnaval", 2, true }, { c.goodFriday, "Sexta-feira Santa", 5, true },
            { c.easter, "P\xe1scoa", 0, false }, { c.corpusChristi, "Corpus Christi", 4, true },
            { { 4, 21 }, "Tiradentes", c.tiradentesWeekday, true }, { { 5, 1 }, "Dia do Trabalho", -1, true },
            { { 12, 25 }, "Natal", -1, true }, { { 3, 21 }, "In\xed" "cio do signo de \xc1ries", -1, false } };
        for (const Feast& f : feasts) {
            EXPECT_NE(textOn(f.date).find(f.name), std::string::npos) << f.name << ": " << textOn(f.date);
            EXPECT_EQ(isHoliday(f.date), f.holiday) << f.name;
            if (f.weekday >= 0) {
                EXPECT_EQ(weekday(f.date), f.weekday) << f.name;
            }
        }
        // The days next to them carry nothing of theirs.
        EXPECT_EQ(textOn({ c.carnaval.month, c.carnaval.day + 1 }).find("Carnaval"), std::string::npos);
        EXPECT_EQ(textOn({ 4, 20 }).find("Tiradentes"), std::string::npos);
        EXPECT_EQ(textOn({ 3, 20 }).find("\xc1ries"), std::string::npos);
        if (c.moonText) {
            int32_t n = dayOf(*content, c.moonDay.month, c.moonDay.day);
            EXPECT_EQ(content->days[size_t(n)].moonText, c.moonText);
            EXPECT_TRUE(content->icons.count(n)) << "the phase's icon";
        }
    }
}

TEST(AgendaYearContent, AFixedHolidayIsOneInTheYearsItIsLaw)
{
    // Dia do Trabalho from 1925, Natal from 1922, Nossa Senhora Aparecida from 1980, the Dia
    // Nacional de Zumbi e da Consciência Negra from 2024; the republic's first holidays in every
    // year the agenda shows. A holiday held is the day's text and a holiday of the views (the
    // month's red days); one not held is neither.
    const char* const zumbi = "Dia Nacional de Zumbi e da Consci\xeancia Negra";
    const char* const aparecida = "Nossa Senhora Aparecida";
    struct Case {
        int32_t year;
        Date date;
        const char* name;
        bool held;
    };
    const Case cases[] = {
        { 2026, { 11, 20 }, zumbi, true },
        { 2024, { 11, 20 }, zumbi, true },
        { 2199, { 11, 20 }, zumbi, true },
        { 2023, { 11, 20 }, zumbi, false },
        { 1998, { 11, 20 }, zumbi, false },
        { 1975, { 10, 12 }, aparecida, false },
        { 1979, { 10, 12 }, aparecida, false },
        { 1980, { 10, 12 }, aparecida, true },
        { 2026, { 10, 12 }, aparecida, true },
        { 1924, { 5, 1 }, "Dia do Trabalho", false },
        { 1925, { 5, 1 }, "Dia do Trabalho", true },
        { 1921, { 12, 25 }, "Natal", false },
        { 1922, { 12, 25 }, "Natal", true },
        { 1900, { 1, 1 }, "Confraterniza\xe7\xe3o Universal", true },
        { 1900, { 4, 21 }, "Tiradentes", true },
        { 1900, { 9, 7 }, "Independ\xeancia do Brasil", true },
        { 1900, { 11, 2 }, "Finados", true },
        { 1900, { 11, 15 }, "Proclama\xe7\xe3o da Rep\xfa" "blica", true },
    };
    AgendaRules rules = diskRules();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.date.month) + "-" + std::to_string(c.date.day));
        std::optional<AgendaYearContent> content = agendaYearContent(rules, c.year);
        ASSERT_TRUE(content);
        int32_t n = dayOf(*content, c.date.month, c.date.day);
        const std::string& text = content->days[size_t(n)].text;
        EXPECT_EQ(text.find(c.name) != std::string::npos, c.held) << text;
        bool holiday = std::find(content->holidays.begin(), content->holidays.end(), n) != content->holidays.end();
        EXPECT_EQ(holiday, c.held);
    }
}

TEST(AgendaYearContent, TheDisksOwnYearComputedAgainIsTheDisksContent)
{
    AgendaRules rules = diskRules();
    ASSERT_EQ(rules.year, 1998);
    std::optional<AgendaYearContent> content = agendaYearContent(rules, rules.year);
    ASSERT_TRUE(content);
    qelValue archive = qelOpenArchive(qelValue((media() / "Agenda.dat").string().c_str()), 0);
    ASSERT_EQ(qelCount(archive), agendaRecordCount);
    for (int32_t n = 0; n < agendaRecordCount; ++n) {
        qelValue disk = qelGet(archive, n);
        qelValue fact = qelGet(disk, agendarecord::factElement);
        qelValue computed = agendaContentRecord(*content, n, fact.isString() ? qelCString(fact) : "");
        for (int32_t e = 0; e < agendarecord::elementCount; ++e)
            EXPECT_EQ(qelGet(computed, e), qelGet(disk, e)) << "day " << n << " element " << e;
    }
    std::ifstream in(media() / "agferiad.tbl");
    std::string holidays((std::istreambuf_iterator<char>(in)), {});
    std::string list = "(list";
    for (int32_t n : content->holidays)
        list += " " + std::to_string(n);
    EXPECT_NE(holidays.find(list + ")"), std::string::npos) << holidays;
}

TEST(AgendaYearContent, RulesThatCouldMissAYearAreRefused)
{
    struct Case {
        const char* rules;
        const char* why;
    } cases[] = {
        { "(table (\"Year\" 1998) (\"UtcOffset\" -3) (\"Feriados\" (list (list 2 29 \"Bissexto\"))) (\"Moveis\" (list))"
          " (\"Signos\" (list)))",
            "29 February is not in every year" },
        { "(table (\"Year\" 1998) (\"UtcOffset\" -3) (\"Feriados\" (list)) (\"Moveis\" (list (list -90 \"Cedo\" false)))"
          " (\"Signos\" (list)))",
            "a feast that early falls before some years" },
        { "(table (\"Year\" 1998) (\"UtcOffset\" -3) (\"Feriados\" (list (list 13 1 \"Nenhum\"))) (\"Moveis\" (list))"
          " (\"Signos\" (list)))",
            "no month 13" },
        { "(table (\"Year\" 1998) (\"UtcOffset\" -3) (\"Feriados\" (list (list 1 1))) (\"Moveis\" (list))"
          " (\"Signos\" (list)))",
            "a row without its name" },
        { "(table (\"UtcOffset\" -3) (\"Feriados\" (list)) (\"Moveis\" (list)) (\"Signos\" (list)))", "no year" },
        { "(table (\"Year\" 1998) (\"UtcOffset\" -3) (\"Feriados\" (list (list 1 1 \"Ano\" 1950 1940))) (\"Moveis\" (list))"
          " (\"Signos\" (list)))",
            "a holiday that ends before it begins" },
        { "(table (\"Year\" 1998) (\"UtcOffset\" -3) (\"Feriados\" (list (list 1 1 \"Ano\" \"1950\"))) (\"Moveis\" (list))"
          " (\"Signos\" (list)))",
            "a first year that is no number" },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(agendaRulesOf(qelDecodeText(qelStringValue(c.rules)), error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    // A year beyond the moon's computation has no content.
    AgendaRules rules = diskRules();
    EXPECT_FALSE(agendaYearContent(rules, agendaLastYear + 1));
    EXPECT_FALSE(agendaYearContent(rules, agendaFirstYear - 1));
}
