#pragma once

// The timeline as the disk holds it, shared by the disk builder that writes it and the timeline's
// screen that reads it.
//
// "TimeLine.dat" item n is the n-th event in time order, a list of five elements:
//
//   itemElement   its own item number (also its number in the word search's section)
//   yearElement   the year, negative before Christ, a 32-bit integer: timelineStoredYear of the
//                 event's year, which for deep time beyond 32 bits is held at the limit
//   dateElement   the date as the line labels it ("1500", "500 a.C.")
//   lineElement   the line as the screen shows it: "date - text" (cp1252)
//   eraElement    the era, 1 to eraCount
//
// "TimeLineYears.dat", beside it, keeps the years that 32 bits cannot hold whole, so that the
// year search still tells the events of deep time apart while TimeLine.dat keeps the format every
// reader of it knows. Item n is the n-th such event in item order, a list of two elements:
//
//   deepItemElement   the event's item in TimeLine.dat
//   deepYearElement   its year as decimal text ("-13500000000")
//
// An entry counts only where the event's yearElement is timelineStoredYear of that year, so an
// entry left over from another timeline is passed over. A disk without the file reads every year
// from TimeLine.dat alone.
//
// The timeline's screen has a button per era, named timelineEraName(era) for eras 0 to
// eraCount - 1, whose "Begin" and "End" are the era's first and last item.

#include <cstdint>

namespace timelinerecord {
constexpr int32_t itemElement = 0;
constexpr int32_t yearElement = 1;
constexpr int32_t dateElement = 2;
constexpr int32_t lineElement = 3;
constexpr int32_t eraElement = 4;
constexpr int32_t elementCount = 5;

constexpr int32_t eraCount = 6;

// The archive of the years beyond 32 bits, located as "<name>.dat" as TimeLine.dat is.
constexpr const char* deepYearsName = "TimeLineYears";
constexpr int32_t deepItemElement = 0;
constexpr int32_t deepYearElement = 1;
constexpr int32_t deepElementCount = 2;
} // namespace timelinerecord

// The 32-bit year TimeLine.dat holds for an event of the year: the year itself when 32 bits hold
// it, else -INT32_MAX before Christ and INT32_MAX after.
int32_t timelineStoredYear(int64_t year);

// The era's button name (cp1252) for eras 0 to eraCount - 1; "" for any other.
const char* timelineEraName(int32_t era);
// The era's name as the reader sees it ("Idade M\xe9dia", cp1252); "" for any other era.
const char* timelineEraTitle(int32_t era);
