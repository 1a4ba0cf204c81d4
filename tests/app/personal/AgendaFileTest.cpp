// The user's Agenda.DTT: its bytes for one stored day, the agenda kept across a restart, a damaged
// file set aside without losing anything, a failed save told to the user, and the content archive
// read without trusting it.

#include "AgendaFixture.h"
#include "app/personal/AgendaFile.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "platform/sys/File.h"
#include "tests/support/MessageBoxes.h"

#include <cstdio>
#include <set>
#include <string>

using namespace agendatest;

namespace {

constexpr AgendaDate fifthOfMay { .day = 5, .month = 4 };

class AgendaFile : public AgendaFixture {
protected:
    fs::path agendaFile() const { return user / "Agenda.DTT"; }

    // Day 124 (5 May) with a dentist at 09:00 and one reminder, as the day view stores it.
    static qelValue oneDay()
    {
        qelValue rows = agendaEmptyRows();
        qelPut(qelGet(rows, 4), 1, qelStringValue("Dentista"));
        qelValue reminders = agendaEmptyReminders();
        qelPut(reminders, 0, qelStringValue("Comprar p\xe3o"));
        qelAddItem(reminders, qelStringValue("    "));
        qelValue record = agendaNewTable();
        qelPut(record, qelValue("Compromissos"), rows);
        qelPut(record, qelValue("Lembretes"), reminders);
        qelValue agenda = agendaNewTable();
        qelPut(agenda, qelValue("124"), record);
        return agenda;
    }
};

} // namespace

TEST_F(AgendaFile, TheRowsOfADay)
{
    qelValue rows = agendaEmptyRows();
    ASSERT_EQ(qelCount(rows), agendaRowCount);
    const char* expected[] = { "07:00", "07:30", "08:00", "08:30", "09:00", "09:30", "10:00" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(qelGet(qelGet(rows, i), 0), expected[i]);
    EXPECT_EQ(qelGet(qelGet(rows, 33), 0), "23:30");
    EXPECT_EQ(qelGet(qelGet(rows, 33), 1), "");
}

TEST_F(AgendaFile, OneDayStoredAndReadAfterARestart)
{
    EXPECT_TRUE(readAgendaFile().isNil());
    EXPECT_FALSE(fs::exists(agendaFile()));
    ASSERT_TRUE(writeAgendaFile(oneDay()));
    EXPECT_EQ(fileBytes(agendaFile()), fileBytes(fs::path(QEL_TEST_DATA) / "agenda" / "one-day.DTT"));
    // Only the file remains: nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 1);

    qelValue agenda = readAgendaFile();
    qelValue record = agendaDayRecord(agenda, fifthOfMay);
    ASSERT_FALSE(record.isNil());
    EXPECT_EQ(qelGet(qelGet(qelGet(record, qelValue("Compromissos")), 4), 1), "Dentista");
    EXPECT_EQ(qelGet(qelGet(record, qelValue("Lembretes")), 0), "Comprar p\xe3o");
    EXPECT_TRUE(agendaDayRecord(agenda, AgendaDate { .day = 6, .month = 4 }).isNil());
}

// A date's key is its day and month as a common year such as 1998 counts them, whichever year the
// date was taken in; 29 February has one no other date has.
TEST(AgendaRecordKey, ADateHasTheSameKeyInEveryYear)
{
    struct Case {
        int32_t day, month;
        const char* key;
    };
    const Case cases[] = { { 1, 0, "0" }, { 28, 1, "58" }, { 29, 1, "366" }, { 1, 2, "59" }, { 5, 4, "124" },
        { 25, 11, "358" }, { 31, 11, "364" } };
    for (int32_t year : { 1998, 2024, 2025, 2028 }) {
        AgendaYear calendar = AgendaYear::of(year);
        for (const Case& c : cases) {
            if (c.day > calendar.monthLength[size_t(c.month)])
                continue;
            EXPECT_EQ(agendaRecordKey(calendar.date(c.month, c.day)), c.key) << c.day << "/" << c.month + 1 << "/" << year;
        }
    }
    // Every day of a leap year has a key of its own.
    AgendaYear leap = AgendaYear::of(2024);
    std::set<std::string> keys;
    for (int32_t n = 0; n < leap.length(); ++n)
        keys.insert(agendaRecordKey(leap.dateOfDay(n)));
    EXPECT_EQ(keys.size(), 366u);
}

// A day is stored with its texts; one left with nothing but blanks (the times, the reminders'
// waiting blanks) loses its record, and such a record already in a table reads as none.
TEST(AgendaRecordKey, ADayLeftBlankHasNoRecord)
{
    qelEnvironment environment;
    environment.makeCurrent();
    auto rowsWith = [](const char* text) {
        qelValue rows = agendaEmptyRows();
        qelPut(qelGet(rows, 4), 1, qelStringValue(text));
        return rows;
    };
    auto remindersWith = [](const char* text) { return qelListOf({ qelStringValue(text), qelStringValue("    ") }); };
    struct Case {
        const char* what;
        qelValue rows, reminders;
        bool kept;
    };
    const Case cases[] = {
        { "an appointment", rowsWith("Dentista"), agendaEmptyReminders(), true },
        { "a reminder", agendaEmptyRows(), remindersWith("Ligar"), true },
        { "nothing typed", agendaEmptyRows(), agendaEmptyReminders(), false },
        { "texts erased to blanks", rowsWith("  "), remindersWith(""), false },
    };
    for (const Case& c : cases) {
        qelValue agenda;
        agendaStoreDayRecord(agenda, fifthOfMay, c.rows, c.reminders);
        EXPECT_EQ(!agendaDayRecord(agenda, fifthOfMay).isNil(), c.kept) << c.what;
        if (!c.kept) {
            EXPECT_TRUE(agenda.isNil()) << c.what << ": a table made for nothing";
        }

        // Over a stored day: the record is replaced, or removed when the day is left blank.
        agenda = agendaNewTable();
        agendaStoreDayRecord(agenda, fifthOfMay, rowsWith("Antes"), agendaEmptyReminders());
        agendaStoreDayRecord(agenda, fifthOfMay, c.rows, c.reminders);
        EXPECT_EQ(qelCount(agenda), c.kept ? 1 : 0) << c.what;

        // A blank record written by an earlier version is no day with appointments.
        qelValue record = agendaNewTable();
        qelPut(record, qelValue("Compromissos"), c.rows);
        qelPut(record, qelValue("Lembretes"), c.reminders);
        qelPut(agenda, qelValue("124"), record);
        EXPECT_EQ(!agendaDayRecord(agenda, fifthOfMay).isNil(), c.kept) << c.what;
    }
}

// A user folder named in characters outside cp1252 ("usuário 日本"), or in bytes that are no
// UTF-8 at all: the agenda is saved in that very folder and read back from it, and a box that
// names the file shows the name converted for the reader.
TEST_F(AgendaFile, AUserFolderNamedInAnyCharactersHoldsTheAgenda)
{
    for (const char* name : { "usu\xC3\xA1rio \xE6\x97\xA5\xE6\x9C\xAC", "pasta \xFF" }) {
        SCOPED_TRACE(name);
        fs::path folder = user / name;
        setenv(platform::userFolderVariable().c_str(), folder.c_str(), 1);
        ASSERT_TRUE(writeAgendaFile(oneDay()));
        EXPECT_EQ(fileBytes(folder / "Agenda.DTT"), fileBytes(fs::path(QEL_TEST_DATA) / "agenda" / "one-day.DTT"));
        qelValue record = agendaDayRecord(readAgendaFile(), fifthOfMay);
        ASSERT_FALSE(record.isNil());
        EXPECT_EQ(qelGet(qelGet(qelGet(record, qelValue("Compromissos")), 4), 1), "Dentista");
    }
    // The box of a failed save shows the folder converted for the reader, "?" for a byte it cannot show.
    qel::test::MessageBoxes boxes;
    {
        platform::FullDiskStandIn full;
        EXPECT_FALSE(writeAgendaFile(agendaNewTable()));
    }
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find((user / "pasta ?").string() + "/Agenda.DTT."), std::string::npos)
        << boxes.texts()[0];
}

TEST_F(AgendaFile, AFullDiskKeepsTheStoredAgendaAndTellsTheUser)
{
    ASSERT_TRUE(writeAgendaFile(oneDay()));
    const Bytes stored = fileBytes(agendaFile());
    qel::test::MessageBoxes boxes;
    {
        platform::FullDiskStandIn full;
        EXPECT_FALSE(writeAgendaFile(agendaNewTable()));
    }
    EXPECT_EQ(fileBytes(agendaFile()), stored);
    EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 1);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0],
        "Aviso! N\xe3o foi poss\xedvel salvar a agenda em " + agendaFile().string()
            + ".\nO disco est\xe1 cheio.\nA c\xf3pia gravada antes foi mantida.");
}

TEST_F(AgendaFile, ADamagedFileIsSetAsideAndTheAgendaStartsEmpty)
{
    // Each damaged copy is kept beside the earlier one.
    const char* asideNames[] = { "Agenda.BAD", "Agenda.1.BAD" };
    const char* const* aside = asideNames;
    for (const char* bytes : { "not an archive", "0QEL\x08\x00\x00\x00" }) {
        std::ofstream(agendaFile(), std::ios::binary) << bytes;
        Bytes damaged = fileBytes(agendaFile());
        EXPECT_TRUE(readAgendaFile().isNil()) << bytes;
        EXPECT_FALSE(fs::exists(agendaFile()));
        EXPECT_EQ(fileBytes(user / *aside++), damaged);
    }
    // An archive whose item is no table is no agenda either.
    {
        qelValue archive = qelCreateArchive(qelValue(agendaFile().string().c_str()), 4);
        qelArchiveOf(archive)->add(qelStringValue("texto"));
        qelArchiveOf(archive)->flush();
    }
    EXPECT_TRUE(readAgendaFile().isNil());
    EXPECT_TRUE(fs::exists(user / "Agenda.BAD"));
    // A day whose record is not a table reads as a day without one.
    qelValue agenda = agendaNewTable();
    qelPut(agenda, qelValue("3"), qelStringValue("x"));
    EXPECT_TRUE(agendaDayRecord(agenda, AgendaDate { .day = 4, .month = 0 }).isNil());
}

TEST_F(AgendaFile, TheContentArchiveIsReadWithoutTrustingIt)
{
    fs::create_directories(root / "Media");
    {
        qelValue archive = qelCreateArchive(qelValue((root / "Media" / "Agenda.dat").string().c_str()), 4);
        qelArchiveOf(archive)->add(qelListOf({ qelMakeInt(0), qelStringValue("Qui, 01 Jan 1998"), qelStringValue("Cheia"),
            qelStringValue("Confraterniza\xe7\xe3o Universal"), qelStringValue(""), qelMakeInt(2), qelStringValue("...x") }));
        qelArchiveOf(archive)->add(qelListOf({ qelMakeInt(1) }));
        qelArchiveOf(archive)->flush();
    }
    qelValue content = openAgendaContent();
    ASSERT_FALSE(content.isNil());
    EXPECT_EQ(agendaContentElement(content, 0, 2), "Cheia");
    EXPECT_EQ(agendaContentElement(content, 0, 5), qelMakeInt(2));
    // A short record, a day past the archive's end (a leap year's 31 December), a negative day.
    EXPECT_TRUE(agendaContentElement(content, 1, 3).isNil());
    EXPECT_TRUE(agendaContentElement(content, 365, 3).isNil());
    EXPECT_TRUE(agendaContentElement(content, -1, 3).isNil());
    EXPECT_TRUE(agendaContentElement(qelNil, 0, 3).isNil());
}

TEST(AgendaText, WhatTheUserTypedReachesTheRichTextAsTyped)
{
    EXPECT_EQ(agendaRtfEscape(qelStringValue("a\\b {c}")), "a\\\\b \\{c\\}");
    EXPECT_EQ(agendaRtfEscape(qelStringValue("Jo\xe3o")), "Jo\xe3o");
}

TEST(AgendaFileLayout, TheStoredDayIsTheAgendasTableOfDayRecords)
{
    // The file the day view's scenario leaves (5 May 1998: a dentist at 09:00, one reminder),
    // read as an archive and checked against the agenda's layout alone: one item, a table keyed
    // by the day of the year in decimal text; each day a table of exactly "Compromissos" (34
    // rows of [time, text], 07:00 to 23:30 in half hours) and "Lembretes" (the reminder texts,
    // a committed edit followed by four blanks).
    qelEnvironment environment;
    environment.makeCurrent();
    fs::path file = fs::path(QEL_TEST_DATA) / "agenda" / "one-day.DTT";
    Bytes bytes = fileBytes(file);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "0QEL");
    qelValue archive = qelOpenArchive(qelStringValue(file.string().c_str()), 0);
    ASSERT_EQ(archive.type(), QEL_ARCHIVE_TYPE);
    ASSERT_EQ(qelCount(archive), 1);
    qelValue agenda = qelGet(archive, 0);
    ASSERT_EQ(agenda.type(), QEL_TABLE_TYPE);
    EXPECT_EQ(qelCount(agenda), 1);
    qelValue day = qelGet(agenda, qelStringValue("124"));
    ASSERT_EQ(day.type(), QEL_TABLE_TYPE);
    EXPECT_EQ(qelCount(day), 2);

    qelValue rows = qelGet(day, qelStringValue("Compromissos"));
    ASSERT_EQ(rows.type(), QEL_LIST_TYPE);
    ASSERT_EQ(qelCount(rows), 34);
    for (int32_t i = 0; i < 34; ++i) {
        qelValue row = qelGet(rows, i);
        ASSERT_EQ(row.type(), QEL_LIST_TYPE) << i;
        ASSERT_EQ(qelCount(row), 2) << i;
        char time[24]; // room for any two ints
        std::snprintf(time, sizeof time, "%02d:%02d", 7 + i / 2, i % 2 ? 30 : 0);
        EXPECT_STREQ(qelCString(qelGet(row, 0)), time);
        EXPECT_STREQ(qelCString(qelGet(row, 1)), i == 4 ? "Dentista" : "") << time;
    }

    qelValue reminders = qelGet(day, qelStringValue("Lembretes"));
    ASSERT_EQ(reminders.type(), QEL_LIST_TYPE);
    ASSERT_EQ(qelCount(reminders), 2);
    EXPECT_STREQ(qelCString(qelGet(reminders, 0)), "Comprar p\xe3o");
    EXPECT_STREQ(qelCString(qelGet(reminders, 1)), "    ");
}
