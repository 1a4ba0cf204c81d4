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
// "ATCatLst.DTT" item 0 lists every atlas id, item n those of category n.

#include <cstdint>

namespace atlasrecord {
constexpr int32_t idElement = 0;
constexpr int32_t nameElement = 1;
constexpr int32_t categoryElement = 2;
constexpr int32_t flagElement = 3;
constexpr int32_t mapElement = 4;
constexpr int32_t anthemElement = 5;
constexpr int32_t textElement = 6;
constexpr int32_t moreElement = 7;
constexpr int32_t xElement = 8;
constexpr int32_t yElement = 9;
constexpr int32_t elementCount = 10;

// The flag of a map without one.
constexpr const char* noFlag = "noflag";
} // namespace atlasrecord
