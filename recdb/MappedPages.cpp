/*
 * Keeps each visited page's entry offsets packed in fixed blocks, found by page number through
 * chunks of start positions made on first use. add places a page's room at m_end and moves to the
 * next block when it would cross a block end. When the total would pass MaximumOffsets, add clears
 * every held page's entry and starts again at offset zero. forget rewinds only the most recent
 * add.
 */
#include "recdb/MappedPages.h"

#include "recdb/Format.h"

#include <algorithm>
#include <new>

namespace recdb {

void MappedPages::reset(int32_t pages)
{
    m_pageCount = size_t(std::max(pages, 0));
    m_chunks.clear();
    m_chunks.resize((m_pageCount >> chunkBits) + 1);
    m_pages.clear();
    m_end = 0;
}

uint16_t* MappedPages::add(int32_t page, int count)
{
    if (page < 0 || size_t(page) >= m_pageCount || count < 0 || count > MaxEntries)
        return nullptr;
    size_t start = m_end;
    // Example: m_end at 65530 within its block with count 10 gives 65540, past 65536, so start
    // jumps to 65536.
    if ((start & blockMask) + size_t(count) > blockSize)
        start = (start | blockMask) + 1; // the rest of this block is too small: the next one
    if (start + size_t(count) > MaximumOffsets) {
        for (int32_t held : m_pages)
            m_chunks[size_t(held) >> chunkBits][size_t(held) & chunkMask] = 0;
        m_pages.clear();
        start = 0;
    }
    size_t block = start >> blockBits;
    if (block == m_blocks.size()) {
        std::unique_ptr<uint16_t[]> made(new (std::nothrow) uint16_t[blockSize]);
        if (!made)
            return nullptr;
        m_blocks.push_back(std::move(made));
    }
    std::unique_ptr<uint32_t[]>& chunk = m_chunks[size_t(page) >> chunkBits];
    if (!chunk) {
        chunk.reset(new (std::nothrow) uint32_t[chunkMask + 1]());
        if (!chunk)
            return nullptr;
    }
    // Stored plus one so that zero can mean no offsets held.
    chunk[size_t(page) & chunkMask] = uint32_t(start + 1);
    m_pages.push_back(page);
    m_end = start + size_t(count);
    return m_blocks[block].get() + (start & blockMask);
}

void MappedPages::forget(int32_t page)
{
    // Only the page added last can fail its check: its room is taken back.
    if (!m_pages.empty() && m_pages.back() == page) {
        uint32_t& at = m_chunks[size_t(page) >> chunkBits][size_t(page) & chunkMask];
        m_end = at - 1;
        at = 0;
        m_pages.pop_back();
    }
}

} // namespace recdb
