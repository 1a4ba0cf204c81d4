#include "app/personal/AgendaFile.h"

#include "app/shell/UserFiles.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/List.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <string>

qelValue agendaFilePath()
{
    return userFilePath(agendaFileName);
}

qelValue agendaNewTable()
{
    return qelTable(4, 100, 75);
}

qelValue readAgendaFile()
{
    qelValue path = agendaFilePath();
    qelValue file;
    if (openUserFile(path, file) != UserFileOpening::Opened)
        return qelNil;
    qelValue agenda = readUserFile(file);
    file = qelNil;
    if (agenda.type() != QEL_TABLE_TYPE) {
        moveUserFileAside(path, agendaAsideName);
        return qelNil;
    }
    return agenda;
}

bool writeAgendaFile(const qelValue& agenda)
{
    return saveUserFile(agendaFilePath(), agenda, "a agenda");
}

qelValue agendaEmptyRows()
{
    qelValue rows = qelMakeList(4, 100, QEL_GENERAL_LIST);
    for (int hour = 7; hour <= 23; ++hour) {
        for (const char* minutes : { ":00", ":30" }) {
            std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + minutes;
            qelAddItem(rows, qelListOf({ qelStringValue(time.c_str()), qelEmptyString() }));
        }
    }
    return rows;
}

qelValue agendaEmptyReminders()
{
    qelValue reminders = qelMakeList(1, 100, QEL_GENERAL_LIST);
    qelAddItem(reminders, qelStringValue("   "));
    return reminders;
}

std::string agendaRecordKey(const AgendaDate& date)
{
    if (date.month == 1 && date.day == 29)
        return leapDayKey;
    // The days counted as in 1998, the common year whose files the keys keep meaning what they
    // meant (the weekdays play no part).
    static const AgendaYear commonYear = AgendaYear::fromClock(1998, 0, 0);
    return std::to_string(commonYear.dayOfYear(date.month, date.day));
}

bool agendaBlankText(const qelValue& value)
{
    if (!value.isString())
        return true;
    for (const char* c = qelCString(value); *c; ++c) {
        if (*c != ' ')
            return false;
    }
    return true;
}

namespace {

// Whether a day's rows ([time, text]) and reminders hold any text.
bool holdsText(const qelValue& rows, const qelValue& reminders)
{
    for (int32_t i = 0, n = rows.type() == QEL_LIST_TYPE ? qelCount(rows) : 0; i < n; ++i) {
        qelValue row = qelGet(rows, i);
        if (row.type() == QEL_LIST_TYPE && qelCount(row) >= 2 && !agendaBlankText(qelGet(row, 1)))
            return true;
    }
    for (int32_t i = 0, n = reminders.type() == QEL_LIST_TYPE ? qelCount(reminders) : 0; i < n; ++i) {
        if (!agendaBlankText(qelGet(reminders, i)))
            return true;
    }
    return false;
}

} // namespace

qelValue agendaDayRecord(const qelValue& agenda, const AgendaDate& date)
{
    if (agenda.type() != QEL_TABLE_TYPE)
        return qelNil;
    qelValue key = qelStringValue(agendaRecordKey(date).c_str());
    if (!qelContainsKey(agenda, key))
        return qelNil;
    qelValue record = qelGet(agenda, key);
    if (record.type() != QEL_TABLE_TYPE
        || !holdsText(qelGet(record, qelValue("Compromissos")), qelGet(record, qelValue("Lembretes"))))
        return qelNil;
    return record;
}

void agendaStoreDayRecord(qelValue& agenda, const AgendaDate& date, const qelValue& rows, const qelValue& reminders)
{
    qelValue key = qelStringValue(agendaRecordKey(date).c_str());
    if (!holdsText(rows, reminders)) {
        if (agenda.type() == QEL_TABLE_TYPE)
            qelRemoveKey(agenda, key);
        return;
    }
    if (agenda.type() != QEL_TABLE_TYPE)
        agenda = agendaNewTable();
    qelValue record = agendaNewTable();
    qelPut(record, qelValue("Compromissos"), rows);
    qelPut(record, qelValue("Lembretes"), reminders);
    qelPut(agenda, key, record);
}

qelValue openAgendaContent()
{
    qelValue path = qelLocateFile(qelValue("Agenda"), qelValue("dat"));
    if (!qelLocatedFileExists(path))
        return qelNil;
    // A damaged file is told by the error hook, as every damaged content file is.
    qelValue archive = qelOpenArchive(path, 0);
    return archive.type() == QEL_ARCHIVE_TYPE ? archive : qelNil;
}

qelValue agendaContentElement(const qelValue& content, int32_t dayOfYear, int32_t element)
{
    if ((content.type() != QEL_ARCHIVE_TYPE && content.type() != QEL_LIST_TYPE) || dayOfYear < 0 || dayOfYear >= qelCount(content))
        return qelNil;
    qelValue record = qelGet(content, dayOfYear);
    if (record.type() != QEL_LIST_TYPE || element < 0 || element >= qelCount(record))
        return qelNil;
    return qelGet(record, element);
}

qelValue agendaRtfEscape(const qelValue& text)
{
    if (!text.isString())
        return text;
    std::string out;
    for (const char* c = qelCString(text); *c; ++c) {
        if (*c == '\\' || *c == '{' || *c == '}')
            out += '\\';
        out += *c;
    }
    return qelStringValueN(out.data(), int32_t(out.size()));
}
