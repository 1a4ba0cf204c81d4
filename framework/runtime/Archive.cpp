#include "framework/runtime/Archive.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/EncodingAccess.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Stream.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/Cp1252.h"
#include "platform/sys/OutputFile.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr const char* mismatch = "Version mismatch -- cannot open archive";
constexpr int32_t headerSize = 8;

void indexError(int32_t index)
{
    qelError(("Index out of range: " + std::to_string(index)).c_str());
}

} // namespace

qelArchiveObject::~qelArchiveObject()
{
    flush();
}

int32_t qelArchiveObject::count()
{
    return qelEncodingAccess::listCount(m_offsets);
}

bool qelArchiveObject::create(const qelValue& stream, int32_t capacity)
{
    m_stream = stream;
    m_magic = magicNumber;
    m_directoryOffset = headerSize;
    m_flags = Writable | Dirty;
    m_offsets = qelMakeList(capacity, 50, 3);
    m_ascending = true;
    m_sortedOffsets.clear();
    // The directory itself is written by the first flush.
    qelStreamObject* s = qelStreamOf(stream);
    return s && s->seek(0) && qelWriteInt(stream, m_magic) && qelWriteInt(stream, headerSize);
}

bool qelArchiveObject::open(const qelValue& stream)
{
    m_stream = stream;
    m_flags = 0;
    qelStreamObject* s = qelStreamOf(stream);
    if (!s || !s->seek(0))
        return false;
    // A file that is no archive (damaged, cut short) is named in the report when it is known.
    auto refuse = [this] {
        if (m_file.empty())
            qelError(mismatch);
        else
            qelFileError(mismatch, m_file);
        return false;
    };
    int32_t size = s->size();
    if (size < headerSize) {
        return refuse();
    }
    m_magic = qelReadInt(stream);
    if (m_magic != magicNumber) {
        return refuse();
    }
    m_directoryOffset = qelReadInt(stream);
    // Why: the directory must lie inside the file and be an int-list before any of it is
    // trusted; a file cut short while it was written, or no archive at all, stops here.
    if (m_directoryOffset < headerSize || m_directoryOffset > size - 6 || !s->seek(m_directoryOffset)) {
        return refuse();
    }
    uint8_t head[6];
    if (s->read(head, 6) != 6 || head[0] != QEL_LIST_TYPE || head[5] != QEL_INT_LIST) {
        return refuse();
    }
    int64_t entries = int64_t(uint32_t(head[1] | head[2] << 8 | head[3] << 16 | uint32_t(head[4]) << 24));
    if (entries > (int64_t(size) - m_directoryOffset - 6) / 4) {
        return refuse();
    }
    s->seek(m_directoryOffset);
    qelValue offsets = qelDecode(stream);
    if (qelEncodingAccess::listKind(offsets) != QEL_INT_LIST || offsets.type() != QEL_LIST_TYPE) {
        return refuse();
    }
    int32_t n = qelEncodingAccess::listCount(offsets);
    bool ascending = true;
    int32_t previous = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t offset = qelEncodingAccess::intAt(offsets, i);
        if (offset < headerSize || offset >= m_directoryOffset)
            return refuse();
        ascending = ascending && offset > previous;
        previous = offset;
    }
    m_ascending = ascending;
    m_sortedOffsets.clear();
    // The directory keeps growing by half as items are added.
    if (qelListObject* list = qelListObjectOf(offsets))
        list->growth = 50;
    m_offsets = offsets;
    return true;
}

void qelArchiveObject::add(const qelValue& value)
{
    if (!(m_flags & Writable)) {
        qelError("Cannot add item to read-only archive");
        return;
    }
    qelStreamObject* s = qelStreamOf(m_stream);
    if (!s)
        return;
    // The item goes where the directory stood; the directory moves behind it at the next flush.
    m_flags |= Dirty;
    if (!s->seek(m_directoryOffset) || !qelEncode(m_stream, value))
        return; // reported; the half-written item is not entered and is overwritten later
    qelEncodingAccess::append(m_offsets, qelMakeInt(m_directoryOffset));
    // The new item lies above every other: the offsets keep their order.
    if (!m_sortedOffsets.empty())
        m_sortedOffsets.push_back(m_directoryOffset);
    m_directoryOffset = s->tell();
}

void qelArchiveObject::put(int32_t index, const qelValue& value)
{
    if (!(m_flags & Writable)) {
        qelError("Cannot put to read-only archive");
        return;
    }
    if (index < 0 || index >= count()) {
        indexError(index);
        return;
    }
    qelStreamObject* s = qelStreamOf(m_stream);
    if (!s)
        return;
    m_flags |= Dirty;
    if (!s->seek(m_directoryOffset) || !qelEncode(m_stream, value))
        return;
    if (qelListObject* list = qelListObjectOf(m_offsets))
        list->putAt(index, qelMakeInt(m_directoryOffset));
    m_directoryOffset = s->tell();
    m_ascending = false;
    m_sortedOffsets.clear();
}

int32_t qelArchiveObject::itemEnd(int32_t index, int32_t start)
{
    int32_t items = count();
    if (m_ascending)
        return index + 1 < items ? qelEncodingAccess::intAt(m_offsets, index + 1) : m_directoryOffset;
    if (int32_t(m_sortedOffsets.size()) != items) {
        m_sortedOffsets.resize(size_t(items));
        for (int32_t i = 0; i < items; ++i)
            m_sortedOffsets[size_t(i)] = qelEncodingAccess::intAt(m_offsets, i);
        std::sort(m_sortedOffsets.begin(), m_sortedOffsets.end());
    }
    auto next = std::upper_bound(m_sortedOffsets.begin(), m_sortedOffsets.end(), start);
    return next == m_sortedOffsets.end() ? m_directoryOffset : *next;
}

qelValue qelArchiveObject::get(int32_t index)
{
    if (index < 0 || index >= count()) {
        indexError(index);
        return qelNil;
    }
    int32_t offset = qelEncodingAccess::intAt(m_offsets, index);
    int32_t end = itemEnd(index, offset);
    // An item that does not decode is damage of the archive's file, which the report names.
    std::optional<qelFileErrorScope> aboutFile;
    if (!m_file.empty())
        aboutFile.emplace(m_file);
    // The decoder is given the item's own bytes and no more: in place in the file's map or in a
    // stream's memory, else read from the stream. It never writes through what it is lent.
    uint8_t* bytes = nullptr;
    int32_t size = end - offset;
    auto* memory = dynamic_cast<qelMemoryStream*>(qelStreamOf(m_stream));
    if (m_map.isMapped() && size_t(end) <= m_map.size()) {
        bytes = const_cast<uint8_t*>(m_map.data()) + offset;
    } else if (memory && end <= memory->size()) {
        bytes = const_cast<uint8_t*>(memory->data()) + offset;
    } else {
        qelStreamObject* s = qelStreamOf(m_stream);
        if (!s || !s->seek(offset))
            return qelNil;
        // A short read leaves the decoder fewer bytes, which it reports as it would the file's.
        m_readBuffer.resize(size_t(size));
        size = std::max(s->read(reinterpret_cast<uint8_t*>(m_readBuffer.data()), size), 0);
        bytes = reinterpret_cast<uint8_t*>(m_readBuffer.data());
    }
    if (m_mapReader.isNil())
        m_mapReader = qelNewMemoryStream(bytes, size);
    else
        static_cast<qelMemoryStream*>(qelStreamOf(m_mapReader))->lend(bytes, size);
    return qelDecode(m_mapReader);
}

bool qelRecordHolds(const qelValue& record, std::initializer_list<qelRecordElement> elements)
{
    if (record.type() != QEL_LIST_TYPE)
        return false;
    int32_t count = qelCount(record);
    for (const qelRecordElement& element : elements) {
        int32_t type = element.position >= 0 && element.position < count ? qelGet(record, element.position).type()
                                                                         : int32_t(QEL_NIL_TYPE);
        if (std::find(element.types.begin(), element.types.end(), type) == element.types.end())
            return false;
    }
    return true;
}

void qelArchiveObject::reportDamagedItem(int32_t index)
{
    std::string message = "Damaged item " + std::to_string(index);
    if (m_file.empty())
        qelError(message.c_str());
    else
        qelFileError(message.c_str(), m_file);
}

bool qelArchiveObject::itemBytes(int32_t index, std::string_view& bytes)
{
    int32_t items = count();
    if (index < 0 || index >= items)
        return false;
    int32_t start = qelEncodingAccess::intAt(m_offsets, index);
    int32_t end = itemEnd(index, start);
    if (end <= start)
        return false;
    if (m_map.isMapped() && size_t(end) <= m_map.size()) {
        bytes = std::string_view(reinterpret_cast<const char*>(m_map.data()) + start, size_t(end - start));
        return true;
    }
    qelStreamObject* s = qelStreamOf(m_stream);
    if (!s || !s->seek(start))
        return false;
    m_itemBuffer.resize(size_t(end - start));
    if (s->read(reinterpret_cast<uint8_t*>(m_itemBuffer.data()), end - start) != end - start)
        return false;
    bytes = m_itemBuffer;
    return true;
}

bool qelArchiveObject::flush()
{
    if (!(m_flags & Writable) || !(m_flags & Dirty))
        return true;
    qelStreamObject* s = qelStreamOf(m_stream);
    if (!s)
        return false;
    m_flags &= ~Dirty;
    bool ok = s->seek(4) && qelWriteInt(m_stream, m_directoryOffset) && s->seek(m_directoryOffset)
        && qelEncode(m_stream, m_offsets);
    m_end = s->tell();
    if (ok && !m_path.empty())
        return commit();
    if (ok && !s->flush()) {
        qelError("Cannot write QELBYTE to stream");
        ok = false;
    }
    return ok;
}

bool qelArchiveObject::commit()
{
    auto* image = static_cast<qelMemoryStream*>(qelStreamOf(m_stream));
    std::string_view bytes(reinterpret_cast<const char*>(image->data()), size_t(m_end));
    // The hold on the old file is let go first (closing it later would sync a file no longer
    // named), then taken on the file that has the name.
    m_lockStream = qelNil;
    m_lockFile.close();
    platform::OutputError outcome = platform::replaceFile(m_path, bytes);
    bool ok = platform::outputWritten(outcome);
    if (!ok) {
        m_flags |= Dirty;
        qelError("Cannot write QELBYTE to stream");
    } else if (outcome == platform::OutputError::NotSynced) {
        // Written: the new bytes hold the name. Only a power cut before the system writes the
        // folder out could still lose them, which the reader of the debugger output may want to know.
        std::string note = platform::cp1252::fromUtf8(m_path) + ": " + platform::outputErrorText(outcome) + "\n";
        qelDebugOutput(qelStringValueN(note.data(), int32_t(note.size())));
    }
    lockFile();
    return ok;
}

void qelArchiveObject::lockFile()
{
    if (m_lockStream.object() || m_lockFile.isOpen())
        return;
    platform::FileOpenOptions options;
    options.share = platform::FileShare::None;
    m_lockFile = platform::File::open(m_path, options);
}

qelArchiveObject* qelArchiveOf(const qelValue& value)
{
    if (value.type() != QEL_ARCHIVE_TYPE)
        return nullptr;
    return static_cast<qelArchiveObject*>(value.object());
}

qelValue qelCreateArchive(const qelValue& streamOrName, int32_t capacity)
{
    auto* archive = new qelArchiveObject;
    qelValue result = qelMakeObjectValue(QEL_ARCHIVE_TYPE, archive);
    if (streamOrName.type() == QEL_STREAM_TYPE) {
        if (!qelStreamIsWritable(streamOrName)) {
            qelError("Cannot create archive from read-only stream");
            return qelNil;
        }
        return archive->create(streamOrName, capacity) ? result : qelNil;
    }
    // By name: the archive is built in memory and replaces the file when flushed. The file is
    // held meanwhile, and the folder must take a new file now, as creating it would need.
    archive->m_path = qelPlatformPath(streamOrName);
    bool usable = !archive->m_path.empty();
    if (usable && platform::File::exists(archive->m_path)) {
        archive->lockFile();
        usable = archive->m_lockFile.isOpen();
    }
    if (usable)
        usable = platform::checkReplaceable(archive->m_path) == platform::OutputError::None;
    if (!usable) {
        archive->m_path.clear();
        qelCannotOpenError(streamOrName);
        return qelNil;
    }
    return archive->create(qelNewMemoryStream(nullptr, 0), capacity) ? result : qelNil;
}

qelValue qelOpenArchive(const qelValue& streamOrName, int32_t writable)
{
    auto* archive = new qelArchiveObject;
    qelValue result = qelMakeObjectValue(QEL_ARCHIVE_TYPE, archive);
    if (streamOrName.type() == QEL_STREAM_TYPE) {
        if (writable && !qelStreamIsWritable(streamOrName)) {
            qelError("Cannot create writable archive from read-only stream");
            return qelNil;
        }
        if (!archive->open(streamOrName))
            return qelNil;
        if (writable)
            archive->setWritable();
        return result;
    }
    qelValue file = qelOpenFileStream(streamOrName, writable ? 3 : 1, 0);
    archive->m_file = qelPlatformPath(streamOrName);
    if (file.isNil() || !archive->open(file))
        return qelNil;
    if (!writable) {
        archive->m_map = platform::FileMap::readOnly(qelPlatformPath(streamOrName));
        return result;
    }
    // Writable by name: work on a copy in memory; the open file keeps others out until replaced.
    qelStreamObject* s = qelStreamOf(file);
    int32_t size = s->size();
    qelValue image = qelNewMemoryStream(nullptr, size);
    s->seek(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (s->read(reinterpret_cast<uint8_t*>(bytes.data()), size) != size
        || qelStreamOf(image)->write(reinterpret_cast<const uint8_t*>(bytes.data()), size) != size) {
        qelError("Cannot read QELBYTE from stream");
        return qelNil;
    }
    archive->m_stream = image;
    archive->m_lockStream = file;
    archive->m_path = qelPlatformPath(streamOrName);
    archive->setWritable();
    return result;
}
