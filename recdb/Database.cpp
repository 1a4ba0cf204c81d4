#include "recdb/Database.h"

#include "recdb/PageCache.h"

#include <algorithm>

#include <cstring>
#include <vector>

namespace recdb {

Database::Database(rdbHandle* h)
    : handle(h)
{
    static uint64_t nextGeneration = 1;
    generation = nextGeneration++;
}

Database::~Database()
{
    PageCache::the().drop(*this);
}

void Database::setKeyTypes()
{
    for (int i = 1; i <= MaxIndex; ++i)
        keys.type[i] = static_cast<uint8_t>(header.keyType(i));
}

int32_t Database::readHeaderBlock()
{
    uint8_t raw[HeaderSize];
    int64_t n = file.readAt(0, raw, sizeof raw);
    // Why: a file shorter than the header cannot be a record file.
    if (n != HeaderSize) {
        handle->errorDetail = static_cast<int32_t>(file.lastError());
        return RDB_HEADER_FAILED;
    }
    Header fresh;
    bool fileSwap;
    int32_t status = decodeHeader(raw, fresh, fileSwap);
    if (status)
        return status;
    header = fresh;
    filePages = header.extent;
    swap = fileSwap;
    setKeyTypes();
    headerChanged = false;
    return 0;
}

bool Database::writeBytes(int64_t offset, const void* data, size_t size)
{
    if (failWrite && failWrite(offset, size)) {
        handle->errorDetail = static_cast<int32_t>(platform::FileError::IO);
        return false;
    }
    if (file.writeAt(offset, data, size) == static_cast<int64_t>(size))
        return true;
    handle->errorDetail = static_cast<int32_t>(file.lastError());
    return false;
}

int32_t Database::deferWriteFailure(int32_t status)
{
    if (status != RDB_WRITE_FAILED)
        return status;
    if (!writeFailure)
        writeFailure = status;
    return 0;
}

int32_t Database::writeHeader()
{
    if (!writable)
        return RDB_READ_ONLY;
    uint8_t raw[HeaderSize];
    encodeHeader(header, swap, raw);
    if (!writeBytes(0, raw, sizeof raw))
        return RDB_WRITE_FAILED;
    headerChanged = false;
    return 0;
}

int32_t Database::writeMarker(int offset, uint32_t value, int width)
{
    if (!writable)
        return RDB_READ_ONLY;
    uint8_t bytes[4];
    if (width == 2)
        store16(bytes, static_cast<uint16_t>(value));
    else
        store32(bytes, static_cast<int32_t>(value));
    if (!writeBytes(offset, bytes, static_cast<size_t>(width)) || !file.flush())
        return RDB_WRITE_FAILED;
    return 0;
}

int32_t Database::writeBack()
{
    if (!writable)
        return 0;
    int32_t status = PageCache::the().writeChanged(*this);
    if (headerChanged) {
        int32_t headerStatus = writeHeader();
        if (!status)
            status = headerStatus;
    }
    int32_t cut = cutToExtent();
    return status ? status : cut;
}

int32_t Database::writePageNow(int32_t page, const Page& image)
{
    if (!writable)
        return RDB_READ_ONLY;
    Page out = image;
    pageToFile(out, swap, keys);
    int64_t offset = HeaderBlockSize + int64_t(PageSize) * page;
    if (!writeBytes(offset, out.bytes, PageSize))
        return RDB_WRITE_FAILED;
    return 0;
}

int32_t Database::writePagesNow(int32_t first, const Page* const* images, int count)
{
    if (count == 1)
        return writePageNow(first, *images[0]);
    if (!writable)
        return RDB_READ_ONLY;
    static_assert(sizeof(Page) == PageSize, "pages are written as an array");
    std::vector<Page> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        out.push_back(*images[i]);
        pageToFile(out.back(), swap, keys);
    }
    int64_t offset = HeaderBlockSize + int64_t(PageSize) * first;
    size_t bytes = out.size() * sizeof(Page);
    if (!writeBytes(offset, out.data(), bytes))
        return RDB_WRITE_FAILED;
    return 0;
}

int32_t Database::fetch(int32_t page, Page& out)
{
    const Page* cached;
    int32_t status = fetchRef(page, cached);
    if (!status)
        out = *cached;
    return status;
}

void Database::mapForReading()
{
    // Why: a shared file can change under its readers, and a writer changes its own pages in
    // the cache; only a file open read-only and exclusively (no other handle of this program may
    // write it, and no writer of the library ever shortens a file a reader shares) is read from a
    // map. A file in the other byte order needs its pages turned, so it keeps its copies.
    mayMap = !writable && !shared && !swap;
}

void Database::mapNow()
{
    mayMap = false;
    map = platform::FileMap::readOnly(name);
    if (!map.isMapped())
        return;
    mappedPages.reset(static_cast<int32_t>(map.size() / PageSize));
    // The pages read so far are the file's bytes as the map has them (the file is in this
    // machine's order): their checked offsets move over, and the cache lets them go.
    PageCache& cache = PageCache::the();
    cache.forEachOf(*this, [this](const CachedPage& buffer) {
        int count = buffer.image.count();
        if (uint16_t* room = mappedPages.add(buffer.page, count))
            std::copy(buffer.offsets, buffer.offsets + count, room);
    });
    cache.drop(*this);
}

int32_t Database::fetchRef(int32_t page, const Page*& out)
{
    PageView view;
    int32_t status = fetchView(page, view);
    if (!status)
        out = view.page;
    return status;
}

void Database::prefetch(int32_t page) const
{
    // Why: the page number comes from a link not yet checked; only a page inside the map is
    // asked for, as fetchView would read it.
    if (!map.isMapped() || page < 0 || page >= header.pageCount)
        return;
    int64_t offset = HeaderBlockSize + int64_t(PageSize) * page;
    if (offset + PageSize > static_cast<int64_t>(map.size()))
        return;
    prefetchPage(reinterpret_cast<const Page*>(map.data() + offset));
}

int32_t Database::fetchView(int32_t page, PageView& out)
{
    if (page < 0)
        return RDB_NEGATIVE_PAGE;
    if (shared && !holdsFileLock)
        checkChangeCounter();
    // Why: pages at or past the page count were never handed out; a link there is damage.
    if (page >= header.pageCount)
        return RDB_DAMAGED;
    // Why: mapping a file costs system calls and page faults that a lookup or two in a freshly
    // opened file would not pay back; a file that goes on being read is mapped.
    if (mayMap && pageReads >= MapAfterReads)
        mapNow();
    int64_t offset = HeaderBlockSize + int64_t(PageSize) * page;
    if (map.isMapped()) {
        // Why: the map ends where the file ended when it was opened; a page past it is a short
        // read, as it is for a read through the file.
        if (offset + PageSize > static_cast<int64_t>(map.size()))
            return RDB_SHORT_READ;
        const auto* mapped = reinterpret_cast<const Page*>(map.data() + offset);
        const uint16_t* offsets = mappedPages.find(page);
        if (!offsets) {
            ++pageReads;
            // Why: a count above the most a page holds is damage; it sizes no room.
            uint16_t* fresh = mappedPages.add(page, mapped->count());
            int32_t status = fresh ? checkPage(*mapped, keys, fresh) : RDB_DAMAGED;
            if (status) {
                mappedPages.forget(page);
                return status;
            }
            offsets = fresh;
        }
        out = { mapped, offsets };
        return 0;
    }
    PageCache& cache = PageCache::the();
    if (CachedPage* hit = cache.find(generation, page)) {
        out = { &hit->image, hit->offsets };
        return 0;
    }
    CachedPage* buffer;
    int32_t status = cache.take(*this, page, buffer);
    if (status)
        return status;
    ++pageReads;
    int64_t n = file.readAt(offset, buffer->image.bytes, PageSize);
    if (n != PageSize) {
        handle->errorDetail = static_cast<int32_t>(file.lastError());
        cache.release(*buffer);
        return RDB_SHORT_READ;
    }
    status = pageFromFile(buffer->image, swap, keys, buffer->offsets);
    if (status) {
        cache.release(*buffer);
        return status;
    }
    buffer->changed = false;
    out = { &buffer->image, buffer->offsets };
    return 0;
}

int32_t Database::store(int32_t page, const Page& image)
{
    if (!writable)
        return RDB_READ_ONLY;
    if (page < 0)
        return RDB_NEGATIVE_PAGE;
    if (shared && !holdsFileLock)
        checkChangeCounter();
    // Why: pages past the extent were never appended; writing one would leave a gap the header
    // does not know about.
    if (page >= header.extent || image.count() > MaxEntries || image.freeBytes() > EntryArea)
        return RDB_DAMAGED;
    headerChanged = true;
    PageCache& cache = PageCache::the();
    CachedPage* buffer = cache.find(generation, page);
    if (!buffer) {
        int32_t status = cache.take(*this, page, buffer);
        if (status)
            return status;
    }
    buffer->image = image;
    image.entryOffsets(buffer->offsets);
    bool leaf = image.level() == 0;
    bool now = writeMode() == 3 || (writeMode() == 2 && leaf);
    if (now && !shared) {
        // A page that did not reach the file stays marked, so that the next write-back retries it
        // and the file ends up as the cache has it.
        int32_t status = writePageNow(page, image);
        buffer->changed = status != 0;
        return deferWriteFailure(status);
    }
    buffer->changed = true;
    return 0;
}

int callerKeyLength(int type, const void* key)
{
    auto* k = static_cast<const uint8_t*>(key);
    if (!k)
        return -1;
    if (type == KeyString || type == KeyStringNoCase) {
        // Why: the program's string may be of any length; stop looking past the longest key.
        // (strnlen reads no further than the NUL or the bound.)
        size_t length = strnlen(reinterpret_cast<const char*>(k), MaxKeyLength + 1);
        return length <= MaxKeyLength ? static_cast<int>(length) + 1 : -1;
    }
    return keyLength(type, k, 256);
}

} // namespace recdb
