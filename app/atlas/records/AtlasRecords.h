#pragma once

// The atlas's maps as the disk holds them, shared by the disk builder that writes them and the
// atlas's page that reads them.
//
// "Atlas.DAT" item n is the map with atlas id n (the order of the content's table), a list of ten
// elements:
//
//   idElement         the atlas id (from 0)
//   nameElement       the map's name, its key in the name indexes
//   categoryElement   the category (1..999): 1 the world and the continents, the others a
//                     continent's countries
//   flagElement       the media file of the country's flag, or noFlag
//   mapElement        the media file of the map's picture
//   anthemElement     the anthem's sound, or "" for none
//   textElement       the country's data (rich text)
//   moreElement       further data (rich text), or ""
//   xElement          the x of the locator marker under the small world map
//   yElement          the y of the marker beside it
//
// "ATCatLst.DTT" item 0 lists every atlas id, item n those of category n, in browsing order: the
// world and the continents as the content has them, every other category by name, and item 0
// the first category's maps followed by all others by name.

#include "framework/runtime/Builtins.h"
#include "framework/runtime/Value.h"

#include <cstdint>

namespace atlasrecord {
// The elements' positions, in the order above; elementCount is the record's length.
enum Element : int32_t {
    idElement, nameElement, categoryElement, flagElement, mapElement, anthemElement, textElement,
    moreElement, xElement, yElement, elementCount
};

// The flag of a map without one.
constexpr const char* noFlag = "noflag";
// The category of the world's and the continents' maps.
constexpr int32_t continentsCategory = 1;
} // namespace atlasrecord

// A map record read by its elements' names. An element the record lacks, or any element of a
// value that is no list, reads nil.
class AtlasMapRecord {
public:
    AtlasMapRecord() = default;
    explicit AtlasMapRecord(const qelValue& record)
        : m_record(record)
    {
    }

    qelValue id() const { return element(atlasrecord::idElement); }
    qelValue name() const { return element(atlasrecord::nameElement); }
    qelValue category() const { return element(atlasrecord::categoryElement); }
    qelValue flag() const { return element(atlasrecord::flagElement); }
    qelValue map() const { return element(atlasrecord::mapElement); }
    qelValue anthem() const { return element(atlasrecord::anthemElement); }
    qelValue text() const { return element(atlasrecord::textElement); }
    qelValue more() const { return element(atlasrecord::moreElement); }
    qelValue x() const { return element(atlasrecord::xElement); }
    qelValue y() const { return element(atlasrecord::yElement); }
    // The record itself, a list of the elements above.
    const qelValue& value() const { return m_record; }

private:
    qelValue element(int32_t n) const
    {
        if (m_record.type() != QEL_LIST_TYPE || n >= qelCount(m_record))
            return qelNil;
        return qelGet(m_record, n);
    }

    qelValue m_record;
};
