#pragma once

// The entry offsets of a mapped file's pages, parsed once while they stay here. The pages
// themselves are read in place from the map, so only their offsets are kept, packed one page
// after another in blocks of a fixed size and found through a table by page number: no hashing,
// no use order. A block, once made, stays where it is until the table goes, so the offsets a
// page view points to never move while later pages are added. When the blocks are full every
// page is let go at once and the visits fill them again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace recdb {

class MappedPages {
public:
    // Why: a million offsets (2 MB) hold every page of a file of a few hundred thousand small
    // keys; a page visited after the pages were let go costs only its check again.
    static constexpr size_t MaximumOffsets = size_t(1) << 20;

    // Empties the table for a file of this many pages.
    void reset(int32_t pages);
    // The offsets of the page's entries, or null when they are not here.
    const uint16_t* find(int32_t page) const
    {
        size_t chunk = size_t(page) >> chunkBits;
        if (chunk >= m_chunks.size() || !m_chunks[chunk])
            return nullptr;
        uint32_t at = m_chunks[chunk][size_t(page) & chunkMask];
        return at ? m_blocks[(at - 1) >> blockBits].get() + ((at - 1) & blockMask) : nullptr;
    }
    // Room for the offsets of a page of `count` entries (at most MaxEntries), which the caller
    // fills; null when memory was refused. forget takes it back from a page that failed its
    // check. The room stays where it is as long as the table does; what it holds is good until
    // the pages are let go, which a later add may do.
    uint16_t* add(int32_t page, int count);
    void forget(int32_t page);

private:
    // By page, in chunks made as their pages are first visited (so that opening a large file
    // for one lookup costs little): one more than where its offsets start, 0 for none.
    static constexpr int chunkBits = 8;
    static constexpr size_t chunkMask = (size_t(1) << chunkBits) - 1;
    std::vector<std::unique_ptr<uint32_t[]>> m_chunks;
    // Where offsets start is a block number and a place in it; a page's offsets never span two
    // blocks. Why 64 K offsets: a block wastes less than a page's room at its end, and sixteen
    // blocks make the maximum.
    static constexpr int blockBits = 16;
    static constexpr size_t blockSize = size_t(1) << blockBits;
    static constexpr size_t blockMask = blockSize - 1;
    static_assert(MaximumOffsets % blockSize == 0);
    std::vector<std::unique_ptr<uint16_t[]>> m_blocks; // made as they are first needed
    size_t m_end { 0 }; // where the next page's offsets go
    std::vector<int32_t> m_pages; // the pages held, in the order they came
    size_t m_pageCount { 0 };
};

} // namespace recdb
