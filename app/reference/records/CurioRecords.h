#pragma once

// The curiosities as the disk holds them, shared by the disk builder that writes them and by the
// curiosities' home screen and viewer that read them.
//
// "DBCurio.dat" item n is the curiosity of record number n (record numbers count from 0 in the
// order of the content's files), a list of five elements:
//
//   numberElement     its own record number
//   layoutElement     the layout kind: shortLayout, or longLayout for a longer text
//   categoryElement   the category, 0 to 9
//   titleElement      the title (cp1252), the key of the title index
//   textElement       the text (rich text)
//
// "CVSbCatL.dtt" item c lists the record numbers of category c. The title index "CDBIDLST" maps
// a title to titleIndexValue(category, record number).

#include <cstdint>

namespace curiorecord {
constexpr int32_t numberElement = 0;
constexpr int32_t layoutElement = 1;
constexpr int32_t categoryElement = 2;
constexpr int32_t titleElement = 3;
constexpr int32_t textElement = 4;
constexpr int32_t elementCount = 5;

constexpr int32_t shortLayout = 1;
constexpr int32_t longLayout = 2;

// The title index's value: the category in the high 16 bits, the record number in the low 16.
constexpr int32_t titleIndexValue(int32_t category, int32_t record)
{
    return category * 65536 + record;
}
constexpr int32_t categoryOfIndexValue(int32_t value)
{
    return value / 65536;
}
constexpr int32_t recordOfIndexValue(int32_t value)
{
    return value % 65536;
}
} // namespace curiorecord
