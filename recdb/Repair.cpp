// Repair in place, salvage from raw leaf pages, copy into an open file, and moving indexes
// between trees.

#include "recdb/EntryOrder.h"
#include "recdb/Verify.h"

#include <bit>
#include <vector>

namespace recdb {

namespace {

    // Index table of indexes 1..15 with the key types of a header.
    struct DefaultTable {
        // Sixteen slots for fifteen indexes: the constructor fills slots 0..14, and the last slot
        // stays value-initialized, so its index number is 0.
        rdbIndexDef entries[16] {};
        explicit DefaultTable(const Header& h)
        {
            // Slot i-1 gets index number i, the header's key type for that index and no segment
            // list, so index 3 lands in entries[2].
            for (int i = 1; i <= 15; ++i)
                entries[i - 1] = { static_cast<uint8_t>(i), static_cast<uint8_t>(h.keyType(i)), nullptr };
        }
    };

    // A read shorter than HeaderSize gives RDB_SOURCE_FAILED; otherwise decodeHeader's status is
    // returned and swap is left as decodeHeader sets it. rdbRebuild turns RDB_SOURCE_FAILED into
    // RDB_HEADER_FAILED, while rdbSalvage passes it on unchanged.
    int32_t readSourceHeader(platform::File& file, Header& header, bool& swap)
    {
        uint8_t raw[HeaderSize];
        if (file.readAt(0, raw, sizeof raw) != HeaderSize)
            return RDB_SOURCE_FAILED;
        return decodeHeader(raw, header, swap);
    }

    // Opens for reading and lets others read at the same time; callers must check isOpen, because
    // a failed open still returns a File.
    platform::File openReadOnly(const char* name)
    {
        platform::FileOpenOptions options;
        options.access = platform::FileAccess::Read;
        options.share = platform::FileShare::Read;
        return platform::File::open(name, options);
    }

    // Precondition: pos < count. The bytes after the entry, up to the end of the used area, slide
    // down over it, and the freed tail is zeroed. Example: a 10-byte entry at offset 40 with the
    // used area ending at 100 moves bytes 50..99 to 40..89 and clears 90..99. Count and free bytes
    // are then adjusted to match.
    void removeEntryAt(Page& page, int pos)
    {
        uint16_t offsets[MaxEntries];
        page.entryOffsets(offsets);
        uint8_t* e = page.bytes + offsets[pos];
        int size = entrySize(e);
        int end = EntryStart + page.used();
        std::memmove(e, e + size, static_cast<size_t>(page.bytes + end - (e + size)));
        std::memset(page.bytes + end - size, 0, static_cast<size_t>(size));
        page.setCount(page.count() - 1);
        page.setFreeBytes(page.freeBytes() + size);
    }

    // The position of an entry with exactly these bytes, or -1.
    int findEntry(const Page& page, const uint8_t* entry)
    {
        // The sizes are compared before memcmp, so a shorter entry that is a prefix of a longer
        // one never matches. With duplicate entries, the first position wins.
        uint16_t offsets[MaxEntries];
        int count = page.entryOffsets(offsets);
        for (int i = 0; i < count; ++i) {
            const uint8_t* e = page.bytes + offsets[i];
            if (entrySize(e) == entrySize(entry) && std::memcmp(e, entry, static_cast<size_t>(entrySize(e))) == 0)
                return i;
        }
        return -1;
    }

    // One piece of an unfinished record, with the page it was seen on, so it can be removed later
    // from that page.
    struct Held {
        int32_t page;
        uint8_t entry[256];
    };

    // Walks the leaf level of one tree from left to right. Each entry must follow the previous one
    // by entryFollows. Pieces of a record are held until entryIsLast ends it. Entries that break
    // the order are taken out one by one, or as a whole record. rdbRebuild builds a new instance
    // for each tree, so this state never carries over between trees.
    class TreeRepair {
    public:
        TreeRepair(Database& db, Database* target)
            : m_db(db)
            , m_target(target)
        {
        }
        int32_t run(int tree);

    private:
        // Takes an entry out of the tree (into the target when there is one).
        int32_t takeOut(const uint8_t* entry);
        // Removes every held piece. pos is kept pointing at the same entry on the current page.
        int32_t dropPending(int32_t currentPage, Page& current, int& pos);

        Database& m_db;
        Database* m_target;
        std::vector<Held> m_pending; // the pieces of the record in progress
        // The entry that the next one is checked against; it is only meaningful while
        // m_havePrevious is set.
        uint8_t m_previous[256] {};
        bool m_havePrevious { false };
        // The last piece of the most recent whole record. After a record is dropped, checking
        // resumes from here.
        uint8_t m_lastComplete[256] {};
        bool m_haveLastComplete { false };
        // Stays 0 until any entry is taken out, then becomes RDB_REBUILT. run returns it when the
        // walk ends cleanly.
        int32_t m_result { 0 };
    };

    // Only copies or discards; the caller removes the entry from its page. With a target, a failed
    // insert stops the walk with that status.
    int32_t TreeRepair::takeOut(const uint8_t* entry)
    {
        m_result = RDB_REBUILT;
        if (!m_target)
            return 0;
        return insertRawEntry(*m_target, entry);
    }

    int32_t TreeRepair::dropPending(int32_t currentPage, Page& current, int& pos)
    {
        // Each piece is put into the target before its page is edited, so a failed insert leaves
        // it in the source.
        for (const Held& held : m_pending) {
            int32_t status = takeOut(held.entry);
            if (status)
                return status;
            // The current page is edited in memory only, because run stores its own copy later.
            // Fetching and storing it here would be overwritten by that later store.
            if (held.page == currentPage) {
                int at = findEntry(current, held.entry);
                if (at >= 0) {
                    removeEntryAt(current, at);
                    // Example: pieces at positions 2 and 3 and the breaking entry at 4. Removing 2
                    // makes pos 3. The second piece is now found at 2, which makes pos 2, and that
                    // is where the breaking entry now sits.
                    if (at < pos)
                        --pos;
                }
                continue;
            }
            Page page;
            if ((status = m_db.fetch(held.page, page)))
                return status;
            int at = findEntry(page, held.entry);
            if (at >= 0) {
                removeEntryAt(page, at);
                if ((status = m_db.store(held.page, page)))
                    return status;
            }
        }
        m_pending.clear();
        // With no complete record yet, the next entry is checked as if it were the first of the
        // tree.
        m_havePrevious = m_haveLastComplete;
        std::memcpy(m_previous, m_lastComplete, sizeof m_previous);
        return 0;
    }

    int32_t TreeRepair::run(int tree)
    {
        // The height must lie in 1..MaxHeight-1. The walk then goes down the leftmost child
        // pointers from the root until it reaches the first leaf.
        int height = m_db.header.heightOf(tree);
        if (height < 1 || height >= MaxHeight)
            return RDB_REBUILT;
        Page page;
        int32_t n = m_db.header.rootOf(tree);
        for (int level = height - 1;; --level) {
            // Why: a page that cannot be read, or a level gap, leaves the tree unwalkable.
            if (m_db.fetch(n, page) || page.isFree() || page.level() != level)
                return RDB_REBUILT;
            if (level == 0)
                break;
            n = page.leftChild();
        }
        for (int32_t steps = 0;; ++steps) {
            bool changed = false;
            int pos = 0;
            while (pos < page.count()) {
                uint16_t offsets[MaxEntries];
                page.entryOffsets(offsets);
                uint8_t e[256];
                // The copy stays valid when removals shift the page bytes. It is also what gets
                // stored in m_previous and in Held.
                std::memcpy(e, page.bytes + offsets[pos], static_cast<size_t>(entrySize(page.bytes + offsets[pos])));
                if (entryFollows(m_db, m_havePrevious ? m_previous : nullptr, e)) {
                    // A last piece makes the held pieces part of a sound record, so they are
                    // dropped from the list and left in the tree.
                    if (entryIsLast(e)) {
                        m_pending.clear();
                        std::memcpy(m_lastComplete, e, sizeof e);
                        m_haveLastComplete = true;
                    } else {
                        Held held { n, {} };
                        std::memcpy(held.entry, e, sizeof e);
                        m_pending.push_back(held);
                    }
                    std::memcpy(m_previous, e, sizeof e);
                    m_havePrevious = true;
                    ++pos;
                    continue;
                }
                int32_t status;
                if (!m_pending.empty()) {
                    // A record was in progress: all of it goes. The entry that broke it is tested
                    // again against the last complete record, so a sound record that follows a
                    // broken one stays.
                    changed = true;
                    m_result = RDB_REBUILT;
                    if ((status = dropPending(n, page, pos)))
                        return status;
                    // pos is not advanced, so the breaking entry is checked again against
                    // m_previous, which dropPending has reset.
                    continue;
                }
                // A lone entry out of order is taken out, and pos stays put because the next entry
                // shifts into its place.
                if ((status = takeOut(e)))
                    return status;
                removeEntryAt(page, pos);
                changed = true;
            }
            int32_t right = page.right();
            bool last = right == -1;
            if (last && !m_pending.empty()) {
                // An incomplete record at the very end of the tree.
                int end = page.count();
                // Passing the count makes every held piece on this page count as lying before pos.
                // The adjusted value is not used afterwards.
                int32_t status = dropPending(n, page, end);
                if (status)
                    return status;
                changed = true;
            }
            // Only pages that lost an entry are written back; held pieces on earlier pages were
            // already stored by dropPending.
            if (changed) {
                int32_t status = m_db.store(n, page);
                if (status)
                    return status;
            }
            // Why: a walk longer than the file has pages goes round a cycle.
            if (last || steps >= m_db.header.pageCount)
                return last ? m_result : RDB_REBUILT;
            int32_t from = n;
            n = right;
            // The next leaf must be readable, in use, at level 0, and must point back to the page
            // just left; anything else ends the walk with RDB_REBUILT.
            if (m_db.fetch(n, page) || page.isFree() || page.level() != 0 || page.left() != from)
                return RDB_REBUILT;
        }
    }

    // A user length outside 1..100 is stored as 0. Only index-to-tree mappings naming trees
    // 2..MaxIndex are copied, and rdbSetIndexTree's status is not checked, so a refused mapping
    // leaves that index on its own tree.
    void copyHeaderState(const Header& from, rdbHandle* to)
    {
        Database& out = *to->database;
        out.header.nextRecord = from.nextRecord;
        out.header.freedRecords = from.freedRecords;
        out.header.userWord = from.userWord;
        out.header.userLength = from.userLength >= 1 && from.userLength <= 100 ? from.userLength : 0;
        std::memcpy(out.header.userArea, from.userArea, sizeof out.header.userArea);
        out.headerChanged = true;
        for (int i = 1; i <= MaxIndex; ++i) {
            int t = from.treeOf(i);
            if (t >= 2 && t <= MaxIndex)
                rdbSetIndexTree(to, i, t);
        }
    }

    // Inserts the entries of every leaf page of the source into the open file, in page order, until
    // a page cannot be read. Entries of index 16 are left out. Returns the first error met.
    int32_t copyLeaves(platform::File& source, bool swap, const KeyFormat& keys, Database& out,
        rdbHandle* progressHandle, rdbProgressFunction progress)
    {
        // Only the first nonzero status is remembered; copying goes on after any error.
        int32_t result = 0;
        auto keep = [&result](int32_t status) {
            if (status && !result)
                result = status;
        };
        for (int32_t n = 0;; ++n) {
            Page page;
            // Page n lies at HeaderBlockSize + PageSize*n. The first short read, at the end of the
            // file or on an error, ends the loop.
            if (source.readAt(HeaderBlockSize + int64_t(PageSize) * n, page.bytes, PageSize) != PageSize)
                break;
            if (progress)
                progress(progressHandle, n);
            uint8_t* b = page.bytes;
            // Level and count are read from the raw bytes 12..15 before any conversion, high byte
            // first when swap is set.
            int level = swap ? (b[12] << 8 | b[13]) : load16(b + 12);
            int count = swap ? (b[14] << 8 | b[15]) : load16(b + 14);
            if (level != 0)
                continue;
            // Why: more than 143 entries cannot be a leaf; its bytes are not entries.
            if (count > MaxEntries) {
                keep(RDB_DAMAGED);
                continue;
            }
            int off = EntryStart;
            for (int i = 0; i < count; ++i) {
                // Why: each entry must lie inside the page, carry a known index number and hold
                // its whole key before it is copied.
                if (off >= PageSize) {
                    keep(RDB_DAMAGED);
                    break;
                }
                // Entry layout as checked here: a length byte giving the bytes that follow, then
                // the index number, with the key starting 7 bytes in. Example: rest 10 is an
                // 11-byte entry holding 4 key bytes at off+7..off+10.
                int rest = b[off];
                // The index byte is read only when it lies inside the page; otherwise 0 fails the
                // check below.
                int index = off + 1 < PageSize ? b[off + 1] : 0;
                if (rest < 6 || off + 1 + rest > PageSize || index < 1 || index > MaxIndex
                    || keyLength(keys.type[index], b + off + 7, rest - 6) < 0) {
                    keep(RDB_DAMAGED);
                    break;
                }
                if (index != 16) {
                    // One entry in a page of its own, turned to this machine's order by the page reader.
                    Page single;
                    // A one-entry page with free bytes set to EntryArea minus the entry's size, so
                    // pageFromFile can check and convert it like any page.
                    single.initEmpty(0);
                    std::memcpy(single.bytes + EntryStart, b + off, static_cast<size_t>(1 + rest));
                    single.setCount(1);
                    single.setFreeBytes(EntryArea - 1 - rest);
                    if (swap)
                        single.swapHead();
                    if (pageFromFile(single, swap, keys))
                        keep(RDB_DAMAGED);
                    else
                        keep(insertRawEntry(out, single.bytes + EntryStart));
                }
                // The next entry starts right after this one's length byte and rest bytes.
                off += 1 + rest;
            }
        }
        return result;
    }

} // namespace

} // namespace recdb

using namespace recdb;

// Reads the header only for the byte-order flag and the key types, then closes it. The repair
// itself runs on the source opened as a database, with deletions copied into the target when a
// target name is given.
int32_t rdbRebuild(const char* source, const char* target, const rdbIndexDef* table, rdbProgressFunction progress)
{
    if (!source || !*source)
        return RDB_BAD_ARGUMENT;
    Header sourceHeader;
    bool swap = false;
    {
        platform::File file = openReadOnly(source);
        if (!file.isOpen())
            return RDB_FAILED;
        int32_t status = readSourceHeader(file, sourceHeader, swap);
        if (status)
            return status == RDB_SOURCE_FAILED ? RDB_HEADER_FAILED : status;
    }
    // A caller table replaces the default table from the header; defaults stays alive until the
    // end of the function.
    DefaultTable defaults(sourceHeader);
    const rdbIndexDef* indexes = table ? table : defaults.entries;
    rdbHandle src;
    int32_t status = rdbOpen(&src, source, 'E', 2, indexes);
    if (status)
        return status;
    rdbHandle dst;
    Database* out = nullptr;
    if (target && *target) {
        // The target's byte-order argument follows the swap flag found in the source header.
        status = rdbCreate(&dst, target, 'E', swap ? 3 : 1, indexes);
        if (status) {
            rdbClose(&src);
            return status;
        }
        rdbSetAccessMode(&dst, 0);
        out = dst.database;
    }
    Database& db = *src.database;
    int32_t result = 0;
    for (int t = 0; t <= MaxIndex; ++t) {
        // Tree 0 is always walked; other trees only when they have a root.
        if (t > 0 && db.header.roots[t] == 0)
            continue;
        if (progress)
            progress(&src, t);
        TreeRepair repair(db, out);
        status = repair.run(t);
        // An error of the files replaces the -13 of a removal; the first one stays.
        if (status && (result == 0 || (result == RDB_REBUILT && status != RDB_REBUILT)))
            result = status;
    }
    status = rdbClose(&src);
    // A close error replaces only 0 or RDB_REBUILT, never an earlier file error.
    if (status && (result == 0 || result == RDB_REBUILT))
        result = status;
    if (out) {
        status = rdbClose(&dst);
        if (status && (result == 0 || result == RDB_REBUILT))
            result = status;
    }
    return result;
}

int32_t rdbRebuildFiles(const char* source, const char* target)
{
    // Both names are required, and the default table from the source header is used.
    if (!source || !*source || !target || !*target)
        return RDB_BAD_ARGUMENT;
    return rdbRebuild(source, target, nullptr, nullptr);
}

// Never opens the source as a database: leaves are read page by page from the raw file. The result
// is the first copy error, or else the status of closing the target. Any failure to create the
// target gives RDB_TARGET_FAILED.
int32_t rdbSalvage(const char* source, const char* target, const rdbIndexDef* table)
{
    if (!source || !*source)
        return RDB_SOURCE_FAILED;
    // The source is damaged: it is only read.
    platform::File file = openReadOnly(source);
    if (!file.isOpen())
        return RDB_SOURCE_FAILED;
    Header header;
    bool swap = false;
    int32_t status = readSourceHeader(file, header, swap);
    if (status)
        return status;
    DefaultTable defaults(header);
    const rdbIndexDef* indexes = table ? table : defaults.entries;
    rdbHandle dst;
    if (!target || !*target || rdbCreate(&dst, target, 'E', swap ? 3 : 1, indexes) != 0)
        return RDB_TARGET_FAILED;
    rdbSetAccessMode(&dst, 0);
    copyHeaderState(header, &dst);
    KeyFormat keys;
    for (int i = 1; i <= MaxIndex; ++i)
        keys.type[i] = static_cast<uint8_t>(header.keyType(i));
    // The caller's table ends at an index of 0 or after MaxIndex entries. Segments are stored by
    // the index number the table gives.
    for (int n = 0; table && n < MaxIndex && table[n].index != 0; ++n)
        keys.segments[table[n].index] = table[n].segments;
    int32_t result = copyLeaves(file, swap, keys, *dst.database, &dst, nullptr);
    status = rdbClose(&dst);
    return result ? result : status;
}

// From the point the handle is known, the handle is closed on every path, error or not, and
// lastStatus holds the result.
int32_t rdbCopyInto(const char* source, rdbHandle* handle, int32_t byteOrder, rdbProgressFunction progress)
{
    Database* db = databaseOf(handle);
    if (!db)
        return RDB_BAD_HANDLE;
    int32_t result = 0;
    if (byteOrder < 1 || byteOrder > 3) {
        result = RDB_BAD_BYTE_ORDER;
    } else if (!db->writable) {
        result = RDB_READ_ONLY;
    } else {
        platform::File file = source ? openReadOnly(source) : platform::File();
        Header header;
        bool headerSwap = false;
        if (!file.isOpen() || readSourceHeader(file, header, headerSwap) != 0) {
            result = RDB_SOURCE_FAILED;
        } else {
            bool little = std::endian::native == std::endian::little;
            // byteOrder 1 swaps only on big-endian machines, 2 only on little-endian ones, and 3
            // never; the swap flag from the header is not used for the pages.
            bool swap = (byteOrder == 1 && !little) || (byteOrder == 2 && little);
            rdbSetAccessMode(handle, 0);
            copyHeaderState(header, handle);
            KeyFormat keys;
            for (int i = 1; i <= MaxIndex; ++i)
                keys.type[i] = static_cast<uint8_t>(header.keyType(i));
            result = copyLeaves(file, swap, keys, *db, handle, progress);
        }
    }
    int32_t status = rdbClose(handle);
    return handle->lastStatus = result ? result : status;
}

int32_t rdbCopyIntoFile(const char* source, rdbHandle* handle, int32_t byteOrder)
{
    return rdbCopyInto(source, handle, byteOrder, nullptr);
}

int32_t rdbDropTree(rdbHandle* handle, int32_t tree)
{
    Database* db = databaseOf(handle);
    if (!db)
        return RDB_BAD_HANDLE;
    if (tree < 1 || tree > MaxIndex)
        return handle->lastStatus = RDB_BAD_ARGUMENT;
    int32_t status = db->beginUpdate();
    if (status)
        return handle->lastStatus = status;
    // Each level's leftmost page is gathered first, so every level can then be freed by following
    // its right links. A root of 0 gathers nothing.
    int32_t root = db->header.roots[tree];
    int height = db->header.heights[tree];
    std::vector<int32_t> leftmost;
    int32_t n = root;
    for (int level = height - 1; root != 0 && level >= 0 && !status; --level) {
        Page page;
        if (db->fetch(n, page) || page.isFree() || page.level() != level) {
            status = RDB_FAILED;
            // A bad root is reported as a path fault; a bad page lower down is reported as a read
            // fault.
            handle->verifyCode = level == height - 1 ? RDB_DAMAGE_PATH : RDB_DAMAGE_READ;
            handle->verifyPage = n;
            break;
        }
        leftmost.push_back(n);
        n = page.leftChild();
    }
    if (!status) {
        // The tree is unlinked from the header and from every index that used it before any page
        // is freed.
        db->header.setTree(tree, 0, 0);
        for (int i = 1; i <= MaxIndex; ++i) {
            if (db->header.trees[i] == tree)
                db->header.trees[i] = 0;
        }
        db->headerChanged = true;
        db->pathValid = false;
        for (int i = 1; i <= MaxIndex; ++i)
            db->clearPosition(i);
        for (int32_t first : leftmost) {
            n = first;
            // Why: a level holds fewer pages than the file; a longer walk is a cycle.
            for (int32_t steps = 0; n != -1 && !status && steps < db->header.pageCount; ++steps) {
                Page page;
                if ((status = db->fetch(n, page)))
                    break;
                int32_t right = page.right();
                // The right link is taken before the page is freed; a failed free stops the walk.
                status = db->freePage(n);
                n = right;
            }
        }
    }
    return handle->lastStatus = db->endUpdate(status);
}

int32_t rdbSetIndexTree(rdbHandle* handle, int32_t index, int32_t tree)
{
    Database* db = databaseOf(handle);
    if (!db)
        return RDB_BAD_HANDLE;
    if (index < 1 || index > MaxIndex || tree < 1 || tree > MaxIndex)
        return handle->lastStatus = RDB_BAD_ARGUMENT;
    int32_t status = db->beginUpdate();
    if (status)
        return handle->lastStatus = status;
    SearchTarget first;
    first.index = index;
    first.mode = SearchTarget::First;
    Page page;
    Cursor at;
    // 0 means the First search found an entry. Values below RDB_FAILED are errors passed back. Any
    // other value lets the move go on.
    int32_t found = db->search(first, page, at);
    if (found == 0)
        status = RDB_INDEX_NOT_EMPTY; // the index holds entries
    else if (found < RDB_FAILED)
        status = found;
    // A tree without a root gets a new empty leaf as root, with height 1.
    if (!status && db->header.roots[tree] == 0) {
        int32_t root;
        if (!(status = db->reservePages(0)) && !(status = db->allocatePage(root))) {
            Page leaf;
            leaf.initEmpty(0);
            if (!(status = db->store(root, leaf)))
                db->header.setTree(tree, root, 1);
        }
    }
    if (!status) {
        db->header.trees[index] = static_cast<uint8_t>(tree);
        db->headerChanged = true;
        db->pathValid = false;
        db->clearPosition(index);
        // The header is written at once, so the new mapping holds even before endUpdate.
        status = db->writeHeader();
    }
    return handle->lastStatus = db->endUpdate(status);
}
