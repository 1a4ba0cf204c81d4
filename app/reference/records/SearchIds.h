#pragma once

// The word search's ids, shared by the disk builder that writes the general name list and the
// keyword files and by the search and the screens it opens.
//
// Every item the search finds has a packed id: its section's bit in the high 16 bits and its
// number within the section in the low 16 (section << 16 | number). The general name list
// ("GNRNList": packed id -> "Section: title") and the keyword files' posting lists hold these
// ids, and browse lists made from a search's result carry them. The search's filter is a mask of
// section bits (each section box of the search screen holds its bit as "FilterMask").
//
//   section           its number within the section
//   agendaSection     the day of the disk's agenda year (0 for 1 January): its record in
//                     Agenda.dat
//   atlasSection      the atlas id (from 0, the order of Atlas.DAT)
//   curioSection      the curiosity's record number in DBCurio.dat
//   timelineSection   the event's item in TimeLine.dat
//   mediaSection      the media id (from 1)
//   reviewSection     the article's record number in the "Retro" set (Retro.DAT), or in the
//                     "Retro98" set (Retro98.DAT) with review98Flag added
//   entriesSection    the entry's list id (from 1)

#include <cstdint>
#include <string>

namespace searchid {
constexpr int32_t agendaSection = 1;
constexpr int32_t atlasSection = 2;
constexpr int32_t curioSection = 4;
constexpr int32_t timelineSection = 8;
constexpr int32_t mediaSection = 16;
constexpr int32_t reviewSection = 32;
constexpr int32_t entriesSection = 64;
// The mask of every section.
constexpr int32_t allSections = 255;
// The largest number within a section: the low 16 bits.
constexpr int32_t largestNumber = 0xFFFF;
// Added to the record number of an article of the "Retro98" set; the record numbers of either
// set stay below it.
constexpr int32_t review98Flag = 0x8000;

constexpr int32_t packedId(int32_t section, int32_t number)
{
    return (section << 16) | number;
}
constexpr int32_t sectionOf(int32_t packedId)
{
    return packedId >> 16;
}
constexpr int32_t numberOf(int32_t packedId)
{
    return packedId & largestNumber;
}

// Whether a packed id names an article of the "Retro98" set.
constexpr bool isReview98(int32_t packedId)
{
    return sectionOf(packedId) == reviewSection && (numberOf(packedId) & review98Flag) != 0;
}

// The keyword index's key of the list of every item, which the query "*" looks up.
constexpr const char* allItemsKey = "all";
// The key under which the index keeps the list of a word of the texts: the word itself, but for a
// word spelt as one of the index's own keys ("all", the word of "Lek (ALL)"), the word followed
// by a blank. A blank ends every word of a query, so a reader's word meets a word's list only and
// the index's own keys only as the query asks for them; an index written before keeps the word
// under no key of its own, and a reader's "all" finds nothing there.
inline std::string wordKey(const std::string& word)
{
    return word == allItemsKey ? word + ' ' : word;
}
} // namespace searchid
