#include "app/personal/AgendaFile.h"

#include "app/shell/UserFiles.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/List.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

qelValue agendaFilePath()
{
    return userFilePath(agendaFileName);
}

qelValue agendaNewTable()
{
    return qelTable(4, 100, 75);
}

namespace {

// Why: the largest key, leapDayKey; a common year's days are 0 to 364, and a file written in a
// leap year counted as its own may hold 365.
constexpr int32_t largestDayKey = 366;

// Whether the key is a day's as agendaRecordKey writes it: a number of 0 to 366 in decimal, with
// no sign and no leading zero.
bool isDayKey(const qelValue& key)
{
    if (!key.isString())
        return false;
    std::string text = qelCString(key);
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0'))
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return std::stoi(text) <= largestDayKey;
}

// Whether a day's record is one the views can show: a table whose "Compromissos", when it has
// them, are rows [time, text], at most the 34 of a day, and whose "Lembretes", when it has them,
// are the reminders' texts. A record without one of the two lists shows the empty list in its
// place, and a key the views do not read plays no part (the record is kept as it is).
bool isDayRecord(const qelValue& record)
{
    qelTableObject* table = qelTableOf(record);
    if (!table || (table->find("Lembretes") >= 0 && !userFileIsTextList(table->get("Lembretes"))))
        return false;
    if (table->find("Compromissos") < 0)
        return true;
    qelValue rows = table->get("Compromissos");
    qelListObject* list = qelListObjectOf(rows);
    if (!list || list->count > agendaRowCount)
        return false;
    for (int32_t i = 0; i < list->count; ++i) {
        qelValue row = list->elementAt(i);
        if (!userFileIsTextList(row) || qelCount(row) != 2)
            return false;
    }
    return true;
}

// The agenda of the file's stored value: a table of days' records by their keys. Nothing when it
// is none: a day or a record the views could not show as the program stored it.
std::optional<qelValue> agendaOf(const qelValue& stored)
{
    qelTableObject* table = qelTableOf(stored);
    if (!table)
        return std::nullopt;
    for (int32_t slot = table->firstIndex(); slot >= 0; slot = table->nextIndex(slot)) {
        if (!isDayKey(table->keyAt(slot)) || !isDayRecord(table->valueAt(slot)))
            return std::nullopt;
    }
    return stored;
}

} // namespace

qelValue readAgendaFile(bool* notRead)
{
    qelValue path = agendaFilePath();
    qelValue file;
    UserFileOpening opening = openUserFile(path, file);
    if (notRead)
        *notRead = opening == UserFileOpening::NotNow;
    if (opening != UserFileOpening::Opened)
        return qelNil;
    std::optional<qelValue> agenda = agendaOf(readUserFile(file));
    file = qelNil;
    if (!agenda) {
        moveUserFileAside(path, agendaAsideName);
        return qelNil;
    }
    return *agenda;
}

bool writeAgendaFile(const qelValue& agenda)
{
    return saveUserFile(agendaFilePath(), agenda, "a agenda");
}

namespace {

struct ChangedDay {
    qelValue seen;
    qelValue record;
};

// Why a table: a day's key is its record's key in the file.
qelValue& changedDays()
{
    static qelValue days;
    return days;
}

// The texts of a day: its 34 rows' and its reminders' that are not blank.
struct DayTexts {
    std::vector<std::string> rows;
    std::vector<std::string> reminders;
    bool operator==(const DayTexts&) const = default;
};

DayTexts dayTexts(const qelValue& record)
{
    DayTexts texts;
    texts.rows.assign(size_t(agendaRowCount), std::string());
    if (record.type() != QEL_TABLE_TYPE)
        return texts;
    // Each row at its time, as the day shows it.
    qelValue rows = agendaShownRows(qelGet(record, qelValue("Compromissos")));
    for (int32_t i = 0; i < agendaRowCount; ++i) {
        qelValue row = qelGet(rows, i);
        if (!agendaBlankText(qelGet(row, 1)))
            texts.rows[size_t(i)] = qelCString(qelGet(row, 1));
    }
    qelValue reminders = qelGet(record, qelValue("Lembretes"));
    for (int32_t i = 0, n = reminders.type() == QEL_LIST_TYPE ? qelCount(reminders) : 0; i < n; ++i) {
        qelValue reminder = qelGet(reminders, i);
        if (!agendaBlankText(reminder))
            texts.reminders.push_back(qelCString(reminder));
    }
    return texts;
}

bool holds(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

qelValue textValue(const std::string& text)
{
    return qelStringValueN(text.data(), int32_t(text.size()));
}

// A day's record seen by no one: none.
qelValue dayRecord(const qelValue& agenda, const std::string& key)
{
    qelValue name = textValue(key);
    if (agenda.type() != QEL_TABLE_TYPE || !qelContainsKey(agenda, name))
        return qelNil;
    qelValue record = qelGet(agenda, name);
    return record.type() == QEL_TABLE_TYPE ? record : qelNil;
}

} // namespace

namespace {

// The index of a row's time among the day's half hours (07:00 is 0, 23:30 is 33); -1 for
// another value.
int32_t rowIndexOf(const qelValue& row)
{
    if (row.type() != QEL_LIST_TYPE || qelCount(row) < 2 || !qelGet(row, 0).isString())
        return -1;
    const std::string time = qelCString(qelGet(row, 0));
    if (time.size() != 5 || time[2] != ':' || (time.substr(3) != "00" && time.substr(3) != "30")
        || time.find_first_not_of("0123456789", 0) != 2 || time.find_first_not_of("0123456789", 3) != std::string::npos)
        return -1;
    int32_t hour = std::stoi(time.substr(0, 2));
    if (hour < 7 || hour > 23)
        return -1;
    return (hour - 7) * 2 + (time[3] == '3' ? 1 : 0);
}

// Which rows of a stored list the day shows: for each, the index of its time, or -1 for one it
// does not show (another time, or a second row of one time).
std::vector<int32_t> shownPlaces(const qelValue& stored)
{
    std::vector<int32_t> places;
    std::vector<bool> taken(size_t(agendaRowCount), false);
    for (int32_t i = 0, n = stored.type() == QEL_LIST_TYPE ? qelCount(stored) : 0; i < n; ++i) {
        int32_t index = rowIndexOf(qelGet(stored, i));
        if (index >= 0 && taken[size_t(index)])
            index = -1;
        if (index >= 0)
            taken[size_t(index)] = true;
        places.push_back(index);
    }
    return places;
}

// The stored rows of a day's record (nil for none): the file's, with the rows this copy keeps that
// the day does not show and the file's lack, so that a merge loses none of either.
qelValue keptRows(const qelValue& theirs, const qelValue& mine)
{
    auto rowsOf = [](const qelValue& record) {
        qelValue rows = record.type() == QEL_TABLE_TYPE ? qelGet(record, qelValue("Compromissos")) : qelNil;
        return rows.type() == QEL_LIST_TYPE ? rows : qelNil;
    };
    qelValue file = rowsOf(theirs);
    qelValue own = rowsOf(mine);
    std::vector<int32_t> filePlaces = shownPlaces(file);
    std::vector<int32_t> ownPlaces = shownPlaces(own);
    std::vector<qelValue> added;
    for (size_t i = 0; i < ownPlaces.size(); ++i) {
        qelValue row = qelGet(own, int32_t(i));
        bool there = ownPlaces[i] >= 0;
        for (size_t k = 0; k < filePlaces.size() && !there; ++k)
            there = filePlaces[k] < 0 && sameUserFileValue(qelGet(file, int32_t(k)), row);
        if (!there)
            added.push_back(row);
    }
    if (added.empty())
        return file;
    qelValue kept = qelMakeList(4, 100, QEL_GENERAL_LIST);
    for (int32_t i = 0, n = file.isNil() ? 0 : qelCount(file); i < n; ++i)
        qelAddItem(kept, qelGet(file, i));
    for (const qelValue& row : added)
        qelAddItem(kept, row);
    return kept;
}

} // namespace

qelValue agendaShownRows(const qelValue& stored)
{
    qelValue rows = agendaEmptyRows();
    std::vector<int32_t> places = shownPlaces(stored);
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i] >= 0)
            qelPut(qelGet(rows, places[i]), 1, qelGet(qelGet(stored, int32_t(i)), 1));
    }
    return rows;
}

qelValue agendaRowsToStore(const qelValue& shown, const qelValue& stored)
{
    std::vector<int32_t> places = shownPlaces(stored);
    if (std::find(places.begin(), places.end(), -1) == places.end())
        return shown;
    auto textAt = [&](int32_t index) { return qelGet(qelGet(shown, index), 1); };
    // The stored rows in their places, each shown one with the text shown at its time (-1: kept
    // as it is), then the times the record lacked that hold a text.
    std::vector<std::pair<qelValue, int32_t>> rows;
    std::vector<bool> present(size_t(agendaRowCount), false);
    for (size_t i = 0; i < places.size(); ++i) {
        qelValue row = qelCopy(qelGet(stored, int32_t(i)));
        if (places[i] >= 0) {
            present[size_t(places[i])] = true;
            qelPut(row, 1, textAt(places[i]));
        }
        rows.emplace_back(row, places[i]);
    }
    for (int32_t index = 0; index < agendaRowCount; ++index) {
        if (!present[size_t(index)] && !agendaBlankText(textAt(index)))
            rows.emplace_back(qelCopy(qelGet(shown, index)), index);
    }
    // Why at most 34: a record holds no more rows than a day's half hours. Blank shown rows go
    // first; a day typed at every half hour keeps those alone.
    for (size_t i = rows.size(); i-- > 0 && rows.size() > size_t(agendaRowCount);) {
        if (rows[i].second >= 0 && agendaBlankText(qelGet(rows[i].first, 1)))
            rows.erase(rows.begin() + std::ptrdiff_t(i));
    }
    if (rows.size() > size_t(agendaRowCount))
        return shown;
    qelValue list = qelMakeList(4, 100, QEL_GENERAL_LIST);
    for (const auto& [row, index] : rows)
        qelAddItem(list, row);
    return list;
}

qelValue agendaDayNotSeen()
{
    return qelFalse;
}

qelValue agendaMergeDay(const qelValue& seen, const qelValue& mine, const qelValue& theirs,
    const std::optional<qelValue>& keySeen)
{
    DayTexts base = dayTexts(seen);
    DayTexts own = dayTexts(mine);
    DayTexts other = dayTexts(theirs);
    // Why not DayTexts(): a day's texts always hold its 34 rows, blank or not.
    const DayTexts none = dayTexts(qelNil);
    std::optional<DayTexts> keyBase;
    if (keySeen)
        keyBase = dayTexts(*keySeen);
    // Only one side changed the day: that side's record, as it is.
    if (other == base || (keyBase && other == *keyBase))
        return own == none ? qelNil : mine;
    if (own == base)
        return other == none ? qelNil : theirs;
    qelValue rows = agendaEmptyRows();
    for (int32_t i = 0; i < agendaRowCount; ++i) {
        size_t at = size_t(i);
        const std::string& mineNow = own.rows[at];
        const std::string& theirsNow = other.rows[at];
        bool mineChanged = mineNow != base.rows[at];
        bool theirsChanged = theirsNow != base.rows[at] && !(keyBase && theirsNow == keyBase->rows[at]);
        std::string text = mineChanged ? mineNow : theirsNow;
        // A row both copies changed since this one read it keeps both texts, as a row this copy
        // wrote over without having seen the file's text does (a day not seen counts as seen
        // empty): neither copy saw the other's. A row emptied here keeps the other's new text.
        if (mineChanged && theirsChanged && mineNow != theirsNow)
            text = mineNow.empty() ? theirsNow : theirsNow.empty() ? mineNow : theirsNow + " / " + mineNow;
        qelPut(qelGet(rows, i), 1, textValue(text));
    }
    // The file's reminders but those this copy removed, then those this copy added.
    qelValue reminders = qelMakeList(4, 100, QEL_GENERAL_LIST);
    for (const std::string& text : other.reminders) {
        if (!holds(base.reminders, text) || holds(own.reminders, text))
            qelAddItem(reminders, textValue(text));
    }
    for (const std::string& text : own.reminders) {
        if (!holds(base.reminders, text) && !holds(other.reminders, text))
            qelAddItem(reminders, textValue(text));
    }
    // The entry that waits for the next reminder, as the view keeps one.
    qelAddItem(reminders, qelStringValue("    "));
    qelValue record = agendaNewTable();
    // The rows the day does not show stay as the file keeps them, with this copy's besides.
    qelPut(record, qelValue("Compromissos"), agendaRowsToStore(rows, keptRows(theirs, mine)));
    qelPut(record, qelValue("Lembretes"), reminders);
    return dayTexts(record) == none ? qelNil : record;
}

void agendaNoteChangedDay(
    const std::string& key, const qelValue& seen, const qelValue& record, const std::optional<qelValue>& keySeen)
{
    qelValue& days = changedDays();
    if (days.type() != QEL_TABLE_TYPE)
        days = agendaNewTable();
    qelValue name = textValue(key);
    // The record first seen stays: it is what the file held before this copy's change.
    if (qelContainsKey(days, name)) {
        qelPut(qelGet(days, name), 1, qelCopy(record));
        return;
    }
    qelValue change = qelListOf({ qelCopy(seen), qelCopy(record) });
    if (keySeen)
        qelAddItem(change, qelCopy(*keySeen));
    qelPut(days, name, change);
}

bool agendaHasChanges()
{
    return changedDays().type() == QEL_TABLE_TYPE && qelCount(changedDays()) > 0;
}

namespace {

// The record the key itself held when the change was seen on a day joined from two keys.
std::optional<qelValue> keySeenOf(const qelValue& change)
{
    return qelCount(change) > 2 ? std::optional<qelValue>(qelGet(change, 2)) : std::nullopt;
}

} // namespace

void agendaApplyChanges(qelValue& agenda)
{
    qelTableObject* days = qelTableOf(changedDays());
    if (!days)
        return;
    bool fromFile = agenda.type() == QEL_TABLE_TYPE;
    // The one day shown joined from two keys, as the file read now shows it.
    const AgendaDate lastDay { 31, 11 };
    const qelValue lastDayShown = fromFile ? qelCopy(agendaDayRecord(agenda, lastDay)) : qelNil;
    for (int32_t slot = days->firstIndex(); slot >= 0; slot = days->nextIndex(slot)) {
        qelValue change = days->valueAt(slot);
        qelValue record = qelGet(change, 1);
        if (fromFile) {
            // Another copy's rows saved on that day since this copy saw it show beside this
            // copy's; from now on the change is this merged day over the file's as read now,
            // which the view shows (a joined day as the view joins it, over the key's record).
            qelValue theirs = dayRecord(agenda, qelCString(days->keyAt(slot)));
            std::optional<qelValue> keySeen = keySeenOf(change);
            record = agendaMergeDay(qelGet(change, 0), record, theirs, keySeen);
            qelPut(change, 0, keySeen ? lastDayShown : qelCopy(theirs));
            qelPut(change, 1, qelCopy(record));
            if (keySeen)
                qelPut(change, 2, qelCopy(theirs));
        }
        if (agenda.type() != QEL_TABLE_TYPE)
            agenda = agendaNewTable();
        if (record.isNil())
            qelRemoveKey(agenda, days->keyAt(slot));
        else
            qelPut(agenda, days->keyAt(slot), qelCopy(record));
    }
}

bool saveAgendaChanges(qelValue* agenda)
{
    if (!agendaHasChanges())
        return true;
    qelValue days = changedDays();
    auto merge = [&](const std::optional<qelValue>& current) {
        qelValue merged = current ? *current : agendaNewTable();
        qelTableObject* changes = qelTableOf(days);
        for (int32_t slot = changes->firstIndex(); slot >= 0; slot = changes->nextIndex(slot)) {
            qelValue key = changes->keyAt(slot);
            qelValue change = changes->valueAt(slot);
            qelValue record = agendaMergeDay(
                qelGet(change, 0), qelGet(change, 1), dayRecord(merged, qelCString(key)), keySeenOf(change));
            if (record.isNil())
                qelRemoveKey(merged, key);
            else
                qelPut(merged, key, record);
        }
        return merged;
    };
    if (!mergeUserFile(agendaFilePath(), agendaAsideName, agendaOf, merge, "a agenda", agenda))
        return false;
    changedDays() = qelNil;
    return true;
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
    static const AgendaYear commonYear = AgendaYear::of(1998);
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

std::vector<std::string> agendaDayKeys(const AgendaDate& date)
{
    std::vector<std::string> keys { agendaRecordKey(date) };
    if (date.month == 11 && date.day == 31)
        keys.push_back(leapYearLastDayKey);
    return keys;
}

qelValue agendaKeyRecord(const qelValue& agenda, const std::string& key)
{
    if (agenda.type() != QEL_TABLE_TYPE)
        return qelNil;
    qelValue name = textValue(key);
    if (!qelContainsKey(agenda, name))
        return qelNil;
    qelValue record = qelGet(agenda, name);
    if (record.type() != QEL_TABLE_TYPE
        || !holdsText(qelGet(record, qelValue("Compromissos")), qelGet(record, qelValue("Lembretes"))))
        return qelNil;
    return record;
}

qelValue agendaDayRecord(const qelValue& agenda, const AgendaDate& date)
{
    qelValue shown;
    for (const std::string& key : agendaDayKeys(date)) {
        qelValue record = agendaKeyRecord(agenda, key);
        // Joined as over a day seen empty: the first key's record as the file's, the next one's
        // as this copy's.
        if (!record.isNil())
            shown = shown.isNil() ? record : agendaMergeDay(qelNil, record, shown);
    }
    return shown;
}

void agendaStoreDayRecord(qelValue& agenda, const AgendaDate& date, const qelValue& rows, const qelValue& reminders)
{
    std::vector<std::string> keys = agendaDayKeys(date);
    if (agenda.type() == QEL_TABLE_TYPE) {
        for (size_t i = 1; i < keys.size(); ++i)
            qelRemoveKey(agenda, textValue(keys[i]));
    }
    qelValue key = textValue(keys.front());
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
