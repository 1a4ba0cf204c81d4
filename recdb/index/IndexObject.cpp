#include "recdb/index/IndexObject.h"

#include "framework/runtime/Allocator.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/List.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ValuePrinter.h"
#include "recdb/Database.h"
#include "recdb/Format.h"
#include "recdb/Verify.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace {

// The longest key text kept whole; a longer one keeps its first 239 characters. Files written
// so depend on the cut, so it stays as it is.
constexpr int32_t longestKey = 240;
constexpr int32_t cutKey = 239;

// The report of a content index that does not hold together.
constexpr const char* damagedIndex = "Damaged index";

// A key value as the library stores it: its display text, NUL-terminated.
struct EncodedKey {
    char text[longestKey + 1];
    int32_t length;

    explicit EncodedKey(const qelValue& key)
    {
        qelValue display = qelValueToString(key);
        const char* chars = qelCString(display);
        int32_t count = qelCount(display);
        length = count > longestKey ? cutKey : count;
        std::memcpy(text, chars, static_cast<size_t>(length));
        text[length] = 0;
        // The library reads up to the first NUL.
        length = static_cast<int32_t>(std::strlen(text));
    }
};

// Page buffers for the library's shared cache, set before the first index opens. The library's
// own ten buffers hold little more than one lookup path, so every lookup read its leaf from the
// file again; 2048 buffers (2 MB) keep a content index of several thousand items whole, and the
// branch pages and busiest leaves of a larger one. The size changes no file: a read-only index
// writes nothing, and a writable one only keeps its changed pages longer before writing them.
constexpr int32_t cacheBuffers = 2048;

void sizePageCache()
{
    // The cache can only be rebuilt while no record file is open; a later open tries again.
    static bool sized = false;
    if (!sized)
        sized = rdbSetCacheSize(cacheBuffers) == 0;
}

} // namespace

qelIndexObject::qelIndexObject(const qelValue& name, int32_t create, int32_t writable, int32_t check)
{
    // Located content names use either separator and any letter case; the file layer finds the
    // file as it does for every other content file.
    std::string platformPath = qelPlatformPath(name);
    const char* path = platformPath.c_str();
    sizePageCache();
    if (create) {
        if (rdbCreate(&m_handle, path, 'E', 1, nullptr) != 0) {
            qelError("Cannot create index");
            return;
        }
        rdbSetAccessMode(&m_handle, 0);
        m_buffer = static_cast<uint8_t*>(qelAlloc(static_cast<size_t>(m_bufferSize)));
        m_count = 0;
        m_readOnly = 0;
        put(qelStringValue(countKey), qelMakeInt(0));
        return;
    }
    if (writable) {
        if (rdbOpen(&m_handle, path, 'E', 2, nullptr) != 0) {
            qelError("Cannot open index for writing");
            return;
        }
        if (check)
            rdbVerify(&m_handle);
        m_readOnly = 0;
    } else {
        if (rdbOpen(&m_handle, path, 'E', 1, nullptr) != 0) {
            qelFileError("Cannot open index", platformPath);
            return;
        }
        m_readOnly = 1;
        // A read-only index is content: one cut short would answer lookups with nothing, as if
        // its keys were not there. Its file holds every page its header counts.
        // An extent of 2^31 pages or more reads as negative and would pass the size check.
        recdb::Database& database = *m_handle.database;
        if (database.header.extent < 0
            || database.file.size() < recdb::HeaderBlockSize + int64_t(recdb::PageSize) * database.header.extent) {
            qelFileError(damagedIndex, platformPath);
            return;
        }
        m_file = platformPath;
    }
    rdbSetAccessMode(&m_handle, 0);
    m_buffer = static_cast<uint8_t*>(qelAlloc(static_cast<size_t>(m_bufferSize)));
    m_count = readCount();
}

qelIndexObject::~qelIndexObject()
{
    if (!m_readOnly && m_buffer) {
        // A file that lacked its count item gains one now, and it counts itself.
        qelValue key = qelStringValue(countKey);
        int32_t stored = contains(key) ? m_count : m_count + 1;
        put(key, qelMakeInt(stored));
    }
    rdbClose(&m_handle);
    if (m_buffer)
        qelFree(m_buffer, static_cast<size_t>(m_bufferSize));
}

int32_t qelIndexObject::readCount()
{
    // A file without a count item (or with one that is not a number) counts 0 items.
    qelValue stored = get(qelStringValue(countKey));
    if (stored.type() == QEL_INT_TYPE || stored.type() == QEL_FLOAT_TYPE)
        return qelIntValue(stored);
    return 0;
}

int32_t qelIndexObject::count()
{
    return m_count;
}

int32_t qelIndexObject::contains(const qelValue& key)
{
    if (!m_buffer)
        return 0;
    EncodedKey k(key);
    int32_t status = checked(rdbFind(&m_handle, 1, k.text, 0, m_buffer, m_bufferSize));
    return status == 0 || status == 1;
}

int32_t qelIndexObject::checked(int32_t status)
{
    // A content index whose pages do not hold together is damaged, not short of the key.
    switch (status) {
    case RDB_HEADER_FAILED:
    case RDB_SHORT_READ:
    case RDB_BROKEN_RECORD:
    case RDB_DAMAGED:
    case RDB_NEGATIVE_PAGE:
        if (!m_file.empty())
            qelFileError(damagedIndex, m_file);
        break;
    default:
        break;
    }
    return status;
}

qelValue qelIndexObject::decodeBuffer()
{
    if (m_handle.dataLength <= 0)
        return qelNil;
    int32_t length = m_handle.dataLength < m_bufferSize ? m_handle.dataLength : m_bufferSize;
    if (m_reader.isNil())
        m_reader = qelNewMemoryStream(m_buffer, length);
    else
        static_cast<qelMemoryStream*>(qelStreamOf(m_reader))->lend(m_buffer, length);
    // A content index's value that does not decode is damage of its file.
    std::optional<qelFileErrorScope> aboutFile;
    if (!m_file.empty())
        aboutFile.emplace(m_file);
    return qelDecode(m_reader);
}

qelValue qelIndexObject::get(const qelValue& key)
{
    if (!contains(key))
        return qelNil;
    return decodeBuffer();
}

void qelIndexObject::put(const qelValue& key, const qelValue& value)
{
    if (m_readOnly)
        qelError("Cannot put objects into a read-only index");
    if (!m_buffer) {
        qelError("Cannot put item into index");
        return;
    }
    EncodedKey k(key);
    bool present = contains(key);
    int32_t record = m_handle.recordNumber;

    // The value is encoded into a stream that grows, so an encoding longer than the record buffer
    // is seen whole and refused rather than stored cut.
    if (m_writer.isNil())
        m_writer = qelNewMemoryStream(nullptr, 512);
    auto* memory = static_cast<qelMemoryStream*>(qelStreamOf(m_writer));
    if (memory)
        memory->seek(0);
    qelEncode(m_writer, value);
    int32_t length = qelStreamTell(m_writer);
    if (!memory || length > m_bufferSize) {
        // The room such a value took is not kept.
        m_writer = qelNil;
        qelError("Cannot put item into index");
        return;
    }
    int32_t status;
    if (present) {
        status = rdbPut(&m_handle, 1, k.text, record, memory->data(), length);
    } else {
        status = rdbNextSequence(&m_handle);
        if (status == 0)
            status = rdbAdd(&m_handle, 1, k.text, m_handle.recordNumber, memory->data(), length);
    }
    if (status != 0) {
        qelError("Cannot put item into index");
        return;
    }
    if (!present)
        ++m_count;
}

qelValue qelIndexObject::scan(const qelValue& prefix, qelIndexStopFunction stop, bool values)
{
    if (!m_buffer)
        return qelNil;
    EncodedKey p(prefix);
    auto matches = [&] {
        return std::strncmp(static_cast<const char*>(m_handle.keyPointer), p.text, static_cast<size_t>(p.length)) == 0;
    };
    int32_t status = checked(rdbFind(&m_handle, 1, p.text, 0, m_buffer, m_bufferSize));
    if (status != 0 && status != 1 && !(status == 2 && matches()))
        return qelNil;
    // A scan of the whole index gathers every item: its list is made as long as the stored count
    // at once rather than doubled from four cells, each step copying the cells and taking a
    // larger block. Why at most 2^20 cells (16 MB): the count is read from the file, and a damaged
    // one must not ask for memory the file's items would never fill; a larger index doubles on.
    int32_t capacity = p.length == 0 ? std::clamp<int32_t>(m_count, 4, 1 << 20) : 4;
    qelValue list;
    for (;;) {
        qelValue element = values ? decodeBuffer() : qelStringValue(static_cast<const char*>(m_handle.keyPointer));
        if (list.isNil())
            list = qelMakeList(capacity, 100, 5);
        qelAddItem(list, element);
        if (stop && stop())
            break;
        if (checked(rdbNext(&m_handle, 1, m_buffer, m_bufferSize)) != 0 || !matches())
            break;
    }
    return list;
}

qelValue qelIndexObject::valuesWithPrefix(const qelValue& prefix, qelIndexStopFunction stop)
{
    return scan(prefix, stop, true);
}

qelValue qelIndexObject::keysWithPrefix(const qelValue& prefix, qelIndexStopFunction stop)
{
    return scan(prefix, stop, false);
}

qelValue qelOpenIndex(const qelValue& name, int32_t writable, int32_t check)
{
    return qelMakeObjectValue(QEL_INDEX_TYPE, new qelIndexObject(name, 0, writable, check));
}

qelValue qelCreateIndex(const qelValue& name)
{
    return qelMakeObjectValue(QEL_INDEX_TYPE, new qelIndexObject(name, 1, 1, 0));
}

qelIndexObject* qelIndexObjectOf(const qelValue& index)
{
    if (index.type() != QEL_INDEX_TYPE)
        return nullptr;
    return dynamic_cast<qelIndexObject*>(index.object());
}

qelValue qelIndexValuesWithPrefix(const qelValue& index, const qelValue& prefix, qelIndexStopFunction stop)
{
    qelIndexObject* object = qelIndexObjectOf(index);
    return object ? object->valuesWithPrefix(prefix, stop) : qelNil;
}

std::string qelIndexKeyText(const qelValue& key)
{
    EncodedKey k(key);
    return std::string(k.text, static_cast<size_t>(k.length));
}
