#pragma once

// The entry offsets of a mapped file's pages, parsed once while they stay here. The pages
// themselves are read in place from the map, so only their offsets are kept, packed one page
// after another in one pool and found through a table by page number: no hashing, no use order.
// When the pool runs out every page is let go at once and the visits fill it again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace recdb {

class MappedPages {
public:
    // Empties the table for a file of this many pages.
    void reset(int32_t pages);
    // The offsets of the page's entries, or null when they are not here.
    const uint16_t* find(int32_t page) const
    {
        size_t chunk = size_t(page) >> chunkBits;
        if (chunk >= m_chunks.size() || !m_chunks[chunk])
            return nullptr;
        uint32_t at = m_chunks[chunk][size_t(page) & chunkMask];
        return at ? m_pool.data() + (at - 1) : nullptr;
    }
    // Room for the offsets of a page of `count` entries (at most MaxEntries), which the caller
    // fills; null when memory was refused. forget takes it back from a page that failed its
    // check. Like the views it feeds, the room is good until the next add.
    uint16_t* add(int32_t page, int count);
    void forget(int32_t page);

private:
    // By page, in chunks made as their pages are first visited (so that opening a large file
    // for one lookup costs little): one more than where its offsets start in the pool, 0 for none.
    static constexpr int chunkBits = 8;
    static constexpr size_t chunkMask = (size_t(1) << chunkBits) - 1;
    std::vector<std::unique_ptr<uint32_t[]>> m_chunks;
    std::vector<uint16_t> m_pool;
    std::vector<int32_t> m_pages; // the pages held, in the order they came
    size_t m_pageCount { 0 };
};

} // namespace recdb
