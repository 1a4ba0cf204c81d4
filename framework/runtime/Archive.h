#pragma once

// Archives: a numbered sequence of encoded values in one file (or any stream), addressed by index,
// with a directory of item offsets at the end. Items are appended or replaced without rewriting
// what is there; a replaced item's old bytes stay behind.
//
//   offset            size  field
//   0                 4     magic "0QEL" (30 51 45 4C), compared as one int32
//   4                 4     int32 directory offset
//   8                 ...   the items, each one encoded value, in the order they were written
//   directory offset  ...   the directory: one encoded int-list (08, int32 count, 03, count int32),
//                           element i the file offset of item i; always the last thing in the file
//
// A new, empty archive is 14 bytes: the magic, 08 00 00 00, and 08 00 00 00 00 03.
//
// Opening checks the file before trusting it: the magic, a directory that lies inside the file
// and is an int-list, and item offsets between the header and the directory. Anything else is
// refused as "Version mismatch -- cannot open archive".
//
// An item's bytes run from its offset to the next item's offset above it, or to the directory for
// the last one: items are written one after another and never overlap. An item is read within its
// own bytes alone, so a value that claims more than they hold (a list's count one too many) is
// damage of the file, told as a short read is, never a value made of the next item's or the
// directory's bytes.
//
// An archive written by name never changes its file in place: it works on a copy in memory, and
// each flush writes the whole archive to a temporary file beside it and renames that over the
// old file. A failed write thus leaves the old file as it was, and a successful one gives exactly
// the bytes above. Archives over a caller's stream write into that stream, directory last.

#include "framework/runtime/ObjectProtocols.h"
#include "framework/runtime/Value.h"
#include "platform/sys/File.h"
#include "platform/sys/FileMap.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class qelArchiveObject final : public qelObject, public qelArchiveProtocol {
public:
    static constexpr int32_t magicNumber = 0x4C455130; // "0QEL"
    enum : int32_t { Writable = 1, Dirty = 2 };

    ~qelArchiveObject() override;

    // A new empty archive on a writable stream; false after an error.
    bool create(const qelValue& stream, int32_t capacity);
    // An existing archive on a stream; false after an error (nothing is read past a bad header).
    bool open(const qelValue& stream);

    void add(const qelValue& value) override;
    void put(int32_t index, const qelValue& value) override;
    qelValue get(int32_t index) override;
    // The stored bytes of an item, for a reader that wants part of a record without decoding all
    // of it: in place in the file's map for an archive opened read-only by name, else read in one
    // piece into a buffer of the archive's; valid until the next call. They are the item's own
    // bytes as get reads them (see above), and may end in bytes a replaced item left behind.
    // False for an index out of range or a short read.
    bool itemBytes(int32_t index, std::string_view& bytes);
    // Writes the header's directory offset and the directory when they are out of date; for an
    // archive written by name, then replaces the file. False when a write failed (reported).
    bool flush();
    int32_t count() override;
    // Tells that item `index` decoded but is no value its reader takes (a record that is no
    // list, or whose elements have other types than the file's layout gives them): the damage of
    // the archive's file, named in the report as a refusal to open it is.
    void reportDamagedItem(int32_t index);

    int32_t flags() const { return m_flags; }
    void setWritable() { m_flags |= Writable; }

private:
    friend qelValue qelCreateArchive(const qelValue&, int32_t);
    friend qelValue qelOpenArchive(const qelValue&, int32_t);

    bool commit();
    void lockFile();
    // Where the bytes of the item at `start` end: the lowest item offset above it, else the
    // directory's offset.
    int32_t itemEnd(int32_t index, int32_t start);

    int32_t m_magic { 0 };
    int32_t m_directoryOffset { 0 };
    qelValue m_stream;
    qelValue m_offsets;
    int32_t m_flags { 0 };
    // For an archive written by name: the file it replaces, the end of the archive in the memory
    // copy, and the handle that keeps other openers out of the file meanwhile.
    std::string m_path;
    // The file opened by name (UTF-8), which a refusal names; empty for a stream handed in.
    std::string m_file;
    int32_t m_end { 0 };
    qelValue m_lockStream;
    platform::File m_lockFile;
    // An archive opened read-only by name: its file, mapped. Writers never change an archive's
    // file in place (they replace it whole), so the mapped bytes stay as they were opened.
    platform::FileMap m_map;
    std::string m_itemBuffer;
    // A memory stream lent an item's bytes, through which get decodes.
    qelValue m_mapReader;
    // An item's bytes read from a stream that is not in memory, for get.
    std::string m_readBuffer;
    // Whether the directory's offsets rise from item to item (as an archive only added to has
    // them): an item's bytes then end at the next item's offset. Otherwise the offsets sorted
    // (made when first needed, dropped by a put) give where each ends.
    bool m_ascending { true };
    std::vector<int32_t> m_sortedOffsets;
};

// An element a reader takes from a record (an archive item that is a list): its position and the
// types it is read as, QEL_NIL_TYPE among them for an element that may be missing.
struct qelRecordElement {
    int32_t position;
    std::initializer_list<int32_t> types;
};
// Whether the value is a list whose every element named holds one of its types (an element past
// the list's end reads nil).
bool qelRecordHolds(const qelValue& record, std::initializer_list<qelRecordElement> elements);

// A new empty archive on a stream value, or on the named file (created or replaced when the
// archive is first flushed). Capacity is the directory's initial capacity (0 gives 4).
qelValue qelCreateArchive(const qelValue& streamOrName, int32_t capacity);
// An existing archive on a stream value or a named file, writable when asked; nil after an error.
qelValue qelOpenArchive(const qelValue& streamOrName, int32_t writable);
// The archive object of an archive value, or null.
qelArchiveObject* qelArchiveOf(const qelValue& value);
