#pragma once

// The media library as the disk holds it, shared by the disk builder that writes it and by every
// section that shows a media item: the library's screens, the entry page and the review (which
// show its pictures in their texts) and the atlas (its maps and flags).
//
// "Midias.DAT" is an archive of media records in the items' name order; "MDBLstID" maps a media
// id to its record number and "MDBNList" a file to it. A media record is a list of eleven
// elements:
//
//   idElement           the media id (from 1)
//   nameElement         the item's name
//   titleElement        the chronology's title (rich text), or nil
//   kindElement         the kind, 0 to kindCount - 1 (below)
//   captionElement      the caption (rich text)
//   fileElement         the item's file in the media folder, or nil
//   thumbnailElement    a flag's picture (the one the atlas shows), nil for the other kinds
//   contentElement      the text of the text kinds; the picture of the picture kinds; a movie's
//                       still before it plays; else nil
//   overlayElement      nil, kept for the record's length
//   headerElement       a table's header (rich text), or nil
//   relatedElement      the related entries (rich text links), or nil
//
// "IDMidLst.DTT" item 0 lists every media id, item kindItem(k) those of kind k (name order).

#include <cstdint>

namespace mediarecord {
// The elements' positions, in the order above; elementCount is the record's length.
enum Element : int32_t {
    idElement, nameElement, titleElement, kindElement, captionElement, fileElement,
    thumbnailElement, contentElement, overlayElement, headerElement, relatedElement, elementCount
};

// The kinds of media.
constexpr int32_t animationKind = 0;
constexpr int32_t flagKind = 2;
constexpr int32_t chronologyKind = 3;
constexpr int32_t photoKind = 4;
constexpr int32_t soundKind = 5;
constexpr int32_t infographicKind = 6;
constexpr int32_t bookKind = 7;
constexpr int32_t mapKind = 8;
constexpr int32_t tableKind = 9;
constexpr int32_t videoKind = 10;
constexpr int32_t kindCount = 11;

// The item of "IDMidLst.DTT" that lists every media id, and the one of a kind's.
constexpr int32_t allMediaItem = 0;
constexpr int32_t kindItem(int32_t kind)
{
    return kind + 1;
}
} // namespace mediarecord
