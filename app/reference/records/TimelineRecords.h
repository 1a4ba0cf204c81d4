#pragma once

// The timeline as the disk holds it, shared by the disk builder that writes it and the timeline's
// screen that reads it.
//
// "TimeLine.dat" item n is the n-th event in time order, a list of five elements:
//
//   itemElement   its own item number (also its number in the word search's section)
//   yearElement   the year, negative before Christ: an integer, or for deep time beyond 32 bits
//                 its decimal text ("-4500000000")
//   dateElement   the date as the line labels it ("1500", "500 a.C.")
//   lineElement   the line as the screen shows it: "date - text" (cp1252)
//   eraElement    the era, 1 to eraCount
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
} // namespace timelinerecord

// The era's button name (cp1252) for eras 0 to eraCount - 1; "" for any other.
const char* timelineEraName(int32_t era);
// The era's name as the reader sees it ("Idade M\xe9dia", cp1252); "" for any other era.
const char* timelineEraTitle(int32_t era);
