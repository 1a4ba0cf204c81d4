#pragma once

// The user's agenda file, Agenda.DTT in the user folder: an archive of one item, the agenda
// table. Its keys name a day and month as decimal text (agendaRecordKey; 31 December is also
// read under the key a leap year's own count gives it, agendaDayKeys); each value is a day
// record, a table holding "Compromissos" (the 34 half-hour rows [time, text] from 07:00 to
// 23:30) and "Lembretes" (the reminder texts). A day whose rows and reminders are all blank has
// no record. A record read without one of the lists, or with an empty list (of any kind of
// element) in its place, shows the empty list there (the 34 empty rows, the blank reminder), one
// with fewer rows, or rows in an order of their own, shows each at its time and the half hours it
// lacks empty (agendaShownRows), a row of a time that is none of them kept as it is, and
// one with keys of its own beside them is read for its lists; each is written back as it was
// until its day is changed. The file is replaced whole through a temporary file, so a failed
// write keeps the old one; a file that does not read back as an agenda (a key that is no day's,
// a record that is no table, lists of other rows or texts) is moved aside as Agenda.BAD and the
// agenda starts empty.
//
// Also the content archive "Agenda.dat": item n is the almanac's record of day of the year n.

#include "app/personal/AgendaCalendar.h"
#include "framework/runtime/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr const char* agendaFileName = "Agenda.DTT";
constexpr const char* agendaAsideName = "Agenda.BAD";
// The rows of a day: every half hour from 07:00 to 23:30.
constexpr int32_t agendaRowCount = 34;

qelValue agendaFilePath();
// The stored agenda table; nil when there is no file or it was damaged (and moved aside). With
// `notRead` given, it tells whether the file is there but could not be read now (another program
// holds it, or it cannot be read at all, UserFiles.h): the nil answer then says nothing of the
// appointments it holds.
qelValue readAgendaFile(bool* notRead = nullptr);
// Replaces the file with one holding the table; false when it could not be written (the old
// file stays, and a message box tells the user what was not saved and where).
bool writeAgendaFile(const qelValue& agenda);

// The days this copy of the program changed and has not saved yet (one set for the run): each
// day's key with the record this copy saw before changing it (nil for none) and the one it holds
// now (nil: the day was emptied). A day changed again keeps the record first seen. `keySeen`,
// when given, is the record the key itself held when `seen` is more than that: the day shown
// joined from two keys (31 December's, agendaDayRecord), which the file may hold either way, as
// this copy read it or as another copy saved it from the same joined day.
void agendaNoteChangedDay(const std::string& key, const qelValue& seen, const qelValue& record,
    const std::optional<qelValue>& keySeen = std::nullopt);
bool agendaHasChanges();
// Puts the unsaved days into the table read from the file, so a view shows them as the next save
// will write them: each merged with the file's record of that day (agendaMergeDay), which the
// change then stands on (the file's record as seen, the merged one as this copy's). With no
// table (no file, or one not read) each is this copy's record as it stands.
void agendaApplyChanges(qelValue& agenda);
// Saves the changed days into the file as it stands now (mergeUserFile): every other day stays
// as the file has it, another copy's among them. A day that the file holds otherwise than this
// copy saw it (another copy changed it meanwhile, or the file could not be read when the view
// opened) is merged row by row: the rows and reminders this copy changed, the others as the
// file has them; a row both changed keeps both texts (agendaMergeDay). Nothing is written when no
// day changed. On success the changes are forgotten; a refused or failed save keeps them (told in
// a box) for the next. *agenda, when given, is the table the file holds after it.
bool saveAgendaChanges(qelValue* agenda = nullptr);
// Merges one day: `seen` the record this copy saw, `mine` its own now, `theirs` the file's (each
// nil for none); nil when nothing is left. A row that both changed since `seen`, to other texts,
// keeps the file's text and this copy's, joined by " / " (one emptied keeps the other's text);
// the reminders keep the file's and those this copy added. `seen` may also be
// agendaDayNotSeen(): the day was changed while the file could not be read, and counts as seen
// empty, so that a row this copy typed over a text it could not see keeps both. With `keySeen`
// (agendaNoteChangedDay), `seen` is the joined day this copy showed and changed, and a row of the
// file's that is as `seen` or as `keySeen` has it counts as unchanged.
qelValue agendaMergeDay(const qelValue& seen, const qelValue& mine, const qelValue& theirs,
    const std::optional<qelValue>& keySeen = std::nullopt);
qelValue agendaDayNotSeen();

// A new table (capacity 4, growth 100 %, fill 75 %), as the agenda's tables are made.
qelValue agendaNewTable();
// The 34 empty rows of a day without a record: [time, ""] with the time "07:00" .. "23:30".
qelValue agendaEmptyRows();
// The 34 rows a day shows from its stored rows: each stored row [time, text] whose time is one of
// the day's half hours ("09:00") in the row of that time, whatever its place in the list (a
// program keeping the format may store only some rows, in an order of its own); the first of two
// of one time. The others show empty.
qelValue agendaShownRows(const qelValue& stored);
// The rows to store for a day shown as `shown` (its 34 rows) whose record held `stored`: the 34
// rows, or, when `stored` holds rows the day does not show (a time that is none of its half
// hours, a second row of one time), those kept as they were, in their places, with each shown
// row in the place of its time and the times the record lacked after them (blank ones left out
// while more than 34 rows would be stored; all the 34 half hours typed in keep only those).
qelValue agendaRowsToStore(const qelValue& shown, const qelValue& stored);
// The reminders of a day without a record: one entry of three blanks.
qelValue agendaEmptyReminders();
// The key of a date's record in the agenda table, the one place where a date becomes a key. The
// agenda keeps no year: a date is keyed by its day and month alone, so an appointment comes back
// on its date in every year. The key is the day of the year counted from 0 as a common year
// counts it ("0" for 1 January, "358" for 25 December, "364" for 31 December), as the files
// written in a common year such as 1998 hold it; 29 February, which a common year lacks, has a
// key of its own, leapDayKey. The year of `date` plays no part.
std::string agendaRecordKey(const AgendaDate& date);
// Why 366: no day of any year is the 366th counted from 0 (a leap year's last is the 365th), so
// this key is no other date's, in a file of a common year or of a leap year counted as its own.
inline constexpr const char* leapDayKey = "366";
// No text, or only blanks: a day's empty rows and the reminders' entries that wait for a text
// (stored as a few blanks).
bool agendaBlankText(const qelValue& value);
// Why also "365" for 31 December: a program that counts the days of a leap year as its own, as
// the clock's day of the year does, saves 31 December of that year under it (the 365th day
// counted from 0), and no other date has it.
inline constexpr const char* leapYearLastDayKey = "365";
// The keys whose records a date shows: agendaRecordKey's first, then, on 31 December,
// leapYearLastDayKey.
std::vector<std::string> agendaDayKeys(const AgendaDate& date);
// The record under one key: a table, or nil when there is none, it is no table, or all its rows
// and reminders are blank.
qelValue agendaKeyRecord(const qelValue& agenda, const std::string& key);
// The record of a date in the agenda table: a table, or nil when there is none, it is no table,
// or all its rows and reminders are blank (such a day has no appointments). On 31 December the
// records of "364" and "365" (agendaDayKeys) are shown as one, joined as two copies' records of a
// day are (agendaMergeDay, "364" taken as the file's): a row both hold with other texts shows
// "364"'s text and "365"'s joined by " / ", the reminders are "364"'s and then those of "365"
// that "364" lacks. A date with one of them shows that one as it is.
qelValue agendaDayRecord(const qelValue& agenda, const AgendaDate& date);
// Stores the date's rows and reminders as its record, replacing any earlier one; a day left with
// nothing but blanks loses its record instead. The agenda table is made when nil and there is
// something to store.
// Why one key: the record is written under agendaRecordKey ("364" for 31 December), the key this
// program has always written, so a file it writes reads as it did; the date's other key
// ("365") leaves the table, since what it held was shown among the rows and reminders stored
// (agendaDayRecord) and is now in them. The view notes that as a change of its own
// (agendaNoteChangedDay), merged with the file at the save as every change is: what another copy
// saved under "365" meanwhile stays, and a day changed while the file could not be read leaves
// "365" as the file has it.
void agendaStoreDayRecord(qelValue& agenda, const AgendaDate& date, const qelValue& rows, const qelValue& reminders);

// The content archive, opened read-only; nil when it cannot be found or opened.
qelValue openAgendaContent();
// Element `element` of the content record of a day in the content archive, or in a list of such
// records (a year computed, AgendaContent.h); nil when the content, the record or the element is
// missing.
qelValue agendaContentElement(const qelValue& content, int32_t dayOfYear, int32_t element);

// Text for the rich text controls: backslashes and braces escaped, so what the user typed is
// shown and printed as typed.
qelValue agendaRtfEscape(const qelValue& text);
