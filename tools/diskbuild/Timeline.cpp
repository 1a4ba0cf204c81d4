#include "tools/diskbuild/Timeline.h"

#include "app/reference/records/SearchIds.h"
#include "app/reference/records/TimelineRecords.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/sys/File.h"
#include "tools/diskbuild/Sources.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The eras' buttons as the timeline's screen names them, in era order.
constexpr int32_t eraCount = timelinerecord::eraCount;
// The characters of the screen's widest line, date and text together.
constexpr size_t maxLineLength = 78;

std::string textOf(const qelValue& value)
{
    return std::string(qelCString(value), size_t(qelCount(value)));
}

// A year: an integer, or decimal text for a date beyond 32 bits.
int64_t yearOf(const qelValue& value, const std::string& where)
{
    if (value.type() == QEL_INT_TYPE)
        return int32_t(value.payload());
    if (value.isString()) {
        std::string text = textOf(value);
        char* end = nullptr;
        long long year = std::strtoll(text.c_str(), &end, 10);
        if (!text.empty() && end && *end == '\0')
            return year;
    }
    throw Failure { where + ": the year must be an integer or a decimal text" };
}

// The label of a year: "1500", "500 a.C.".
std::string yearLabel(int64_t year)
{
    return year < 0 ? std::to_string(-year) + " a.C." : std::to_string(year);
}

// The screen's era buttons hold the eras' ranges of items, and its year field, where it has one,
// takes the longest year of the timeline as typed, its minus included.
void checkScreen(
    const std::string& screenPath, const std::vector<std::pair<int32_t, int32_t>>& ranges, size_t longestYear)
{
    std::string error;
    qelValue screen = readNotationFile(screenPath, error);
    if (!error.empty())
        throw Failure { error };
    for (int32_t era = 0; era < eraCount; ++era) {
        std::string where = screenPath + ": the button " + qelToUtf8(timelineEraName(era));
        qelValue control = field(screen, timelineEraName(era));
        qelEncodedFields fields;
        if (control.type() != QEL_CONTROL_TYPE || !qelFieldsOf(control, fields))
            throw Failure { where + " is missing" };
        auto number = [&](const char* key) {
            qelValue value = field(fields.values[0], key);
            return value.type() == QEL_INT_TYPE ? int32_t(value.payload()) : INT32_MIN;
        };
        auto [begin, end] = ranges[size_t(era)];
        if (number("TypeID") != era || number("Begin") != begin || number("End") != end)
            throw Failure { where + " must hold (\"TypeID\" " + std::to_string(era) + ") (\"Begin\" "
                + std::to_string(begin) + ") (\"End\" " + std::to_string(end) + ")" };
    }
    // Why: the field refuses a key past its "MaxLength" (a limit that is no integer refuses every
    // key), so a year longer than that could never be typed, and its event never searched.
    qelValue yearField = field(screen, "What2Find");
    qelEncodedFields fields;
    if (yearField.type() == QEL_CONTROL_TYPE && qelFieldsOf(yearField, fields)) {
        qelValue limit = field(fields.values[0], "MaxLength");
        if (!limit.isNil() && (limit.type() != QEL_INT_TYPE || int64_t(int32_t(limit.payload())) < int64_t(longestYear)))
            throw Failure { screenPath + ": the year field What2Find must take " + std::to_string(longestYear)
                + " characters (\"MaxLength\"), the longest year of the timeline" };
    }
}

// The events of the table; with items, also the archive items of TimeLine.dat and, in deepYears,
// those of its years beyond 32 bits.
void readEvents(const std::string& sourcePath, std::vector<TimelineEvent>& events, std::vector<qelValue>* items,
    std::vector<qelValue>* deepYears)
{
    std::string error;
    qelValue source = readNotationFile(sourcePath, error);
    if (!error.empty())
        throw Failure { error };
    qelValue eras = field(source, "Eras");
    if (!qelListObjectOf(eras) || qelCount(eras) != eraCount)
        throw Failure { sourcePath + ": \"Eras\" must be a list of the six eras" };
    int64_t previousYear = INT64_MIN;
    for (int32_t era = 0; era < eraCount; ++era) {
        qelValue table = qelGet(eras, era);
        qelValue name = field(table, "Nome");
        std::string where = sourcePath + ": era " + std::to_string(era + 1);
        if (!name.isString() || textOf(name) != timelineEraName(era))
            throw Failure { where + ": \"Nome\" must be " + qelToUtf8(timelineEraName(era)) };
        qelValue list = field(table, "Eventos");
        if (!qelListObjectOf(list) || qelCount(list) == 0)
            throw Failure { where + ": \"Eventos\" must be a list of events" };
        for (int32_t n = 0; n < qelCount(list); ++n) {
            std::string at = where + " event " + std::to_string(n + 1);
            qelValue event = qelGet(list, n);
            int32_t count = qelListObjectOf(event) ? qelCount(event) : 0;
            if (count != 2 && count != 3)
                throw Failure { at + ": an event is (list year text) or (list year date text)" };
            int64_t year = yearOf(qelGet(event, 0), at);
            if (year < previousYear)
                throw Failure { at + ": earlier than the event before it" };
            previousYear = year;
            qelValue text = qelGet(event, count - 1);
            qelValue date = count == 3 ? qelGet(event, 1) : qelNil;
            if (!text.isString() || (count == 3 && !date.isString()))
                throw Failure { at + ": the date and the text must be strings" };
            std::string label = count == 3 ? textOf(date) : yearLabel(year);
            int32_t item = int32_t(events.size());
            // Why: the word search numbers an event in the low 16 bits of its packed id.
            if (item > searchid::largestNumber)
                throw Failure { sourcePath + ": more events than the word search can number" };
            std::string line = label + " \x96 " + textOf(text);
            // Why: each event is one row of the list, whose rows are a fixed height; a longer
            // line would wrap over the next row.
            if (line.size() > maxLineLength)
                throw Failure { at + ": the line is longer than " + std::to_string(maxLineLength) + " characters" };
            events.push_back({ item, year, era + 1, line });
            if (items) {
                std::vector<qelValue> fields(timelinerecord::elementCount);
                fields[timelinerecord::itemElement] = item;
                // Why: the year is a 32-bit integer in every event, as every reader of the
                // timeline takes it; a date of deep time is held at the limit there
                // (timelineStoredYear says why that value) and kept whole beside it.
                fields[timelinerecord::yearElement] = timelineStoredYear(year);
                fields[timelinerecord::dateElement] = qelStringValue(label.c_str());
                fields[timelinerecord::lineElement] = qelStringValueN(line.data(), int32_t(line.size()));
                fields[timelinerecord::eraElement] = era + 1;
                items->push_back(recordList(fields));
                if (timelineStoredYear(year) != year) {
                    std::vector<qelValue> deep(timelinerecord::deepElementCount);
                    deep[timelinerecord::deepItemElement] = item;
                    deep[timelinerecord::deepYearElement] = qelStringValue(std::to_string(year).c_str());
                    deepYears->push_back(recordList(deep));
                }
            }
        }
    }
}

} // namespace

bool readTimeline(const std::string& sourcePath, std::vector<TimelineEvent>& events, std::string& error)
{
    try {
        readEvents(sourcePath, events, nullptr, nullptr);
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
    return true;
}

bool readDiskTimeline(const std::string& dataFolder, std::vector<TimelineEvent>& events, std::string& error)
{
    std::string path = dataFolder + "/ltempo.tbl";
    // A disk without a timeline has no events; anything under the name (a folder too) is read.
    return !platform::File::exists(path) || readTimeline(path, events, error);
}

bool buildTimeline(
    const std::string& sourcePath, const std::string& screenPath, const std::string& mediaFolder, std::string& error)
{
    try {
        std::vector<TimelineEvent> events;
        std::vector<qelValue> items;
        std::vector<qelValue> deepYears;
        readEvents(sourcePath, events, &items, &deepYears);
        std::vector<std::pair<int32_t, int32_t>> ranges(eraCount, { -1, -1 });
        for (const TimelineEvent& event : events) {
            auto& range = ranges[size_t(event.era - 1)];
            if (range.first < 0)
                range.first = event.item;
            range.second = event.item;
        }
        size_t longestYear = 0;
        for (const TimelineEvent& event : events)
            longestYear = std::max(longestYear, std::to_string(event.year).size());
        checkScreen(screenPath, ranges, longestYear);
        if (!writeArchiveFile(mediaFolder + "/TimeLine.dat", items, error))
            return false;
        // Written even when empty, so that the disk holds the years of its own timeline and never
        // a file an earlier build left.
        if (!writeArchiveFile(mediaFolder + "/" + timelinerecord::deepYearsName + ".dat", deepYears, error))
            return false;
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
    return true;
}
