#pragma once

// The encyclopaedic entries as the disk holds them, shared by the disk builder that writes them
// and the entry page and the word search that read them.
//
// "Verbetes.DAT" is an archive of entry records in the entries' name order; "VDBLstID" maps an
// entry's list id to its record number. An entry record is a list of nine elements:
//
//   listIdElement       the entry's list id (from 1), its number in lists, tours and the search
//   headingElement      the heading (cp1252), possibly ending in a note in braces
//   nameElement         the entry's name, its key in the name indexes
//   subcategoryElement  the sub-category number (1..999)
//   textElement         the text (rich text)
//   seeAlsoElement      the "see also" line (rich text)
//   elements 6 and 7    nil, kept for the record's length
//   picturesElement     the media files of the pictures the text shows, a list; or nil
//
// "IDCatLst.DTT" item 0 lists every entry's list id, item n those of sub-category n (name order).
//
// The entry page's screen names the categories under keys the disk builder adds from the
// entries' table: "MCategs" the main categories' names in order, and "Cat<n>" for sub-category
// n a list of its main category's number (from 1) and its own name.

#include <cstdint>
#include <string>

namespace entryrecord {
constexpr int32_t listIdElement = 0;
constexpr int32_t headingElement = 1;
constexpr int32_t nameElement = 2;
constexpr int32_t subcategoryElement = 3;
constexpr int32_t textElement = 4;
constexpr int32_t seeAlsoElement = 5;
constexpr int32_t picturesElement = 8;
constexpr int32_t elementCount = 9;

// The item of "IDCatLst.DTT" that lists every entry.
constexpr int32_t allEntriesItem = 0;

// The screen's key of the main categories' names.
constexpr const char* mainCategoriesKey = "MCategs";
// The elements of a sub-category's "Cat<n>" list.
constexpr int32_t mainCategoryElement = 0;
constexpr int32_t subcategoryNameElement = 1;
constexpr int32_t categoryElementCount = 2;
} // namespace entryrecord

// The screen's key of sub-category n: "Cat<n>".
std::string entryCategoryKey(int32_t subcategory);

// The heading as lists, history, print and the search's names show it: without a trailing note
// in braces ("Abolição da escravatura {1888}" gives "Abolição da escravatura"); the entry's name
// when nothing is left.
std::string entryShownHeading(const std::string& heading, const std::string& name);

// The rich text the entry page's "see also" view shows for the record's "see also" line:
// "(Veja Também: " the line ")"; empty when the entry has none (the view is hidden).
std::string entrySeeAlsoLine(const std::string& seeAlso);
