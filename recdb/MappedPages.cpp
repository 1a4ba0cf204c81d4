#include "recdb/MappedPages.h"

#include "recdb/Format.h"

#include <algorithm>
#include <new>

namespace recdb {

namespace {

    // Why: a million offsets (2 MB) hold every page of a file of a few hundred thousand small
    // keys; a page visited after the pool was let go costs only its check again.
    constexpr size_t maximumOffsets = size_t(1) << 20;

} // namespace

void MappedPages::reset(int32_t pages)
{
    m_pageCount = size_t(std::max(pages, 0));
    m_chunks.clear();
    m_chunks.resize((m_pageCount >> chunkBits) + 1);
    m_pages.clear();
    m_pool.clear();
}

uint16_t* MappedPages::add(int32_t page, int count)
{
    if (page < 0 || size_t(page) >= m_pageCount || count < 0 || count > MaxEntries)
        return nullptr;
    if (m_pool.size() + size_t(count) > maximumOffsets) {
        for (int32_t held : m_pages)
            m_chunks[size_t(held) >> chunkBits][size_t(held) & chunkMask] = 0;
        m_pages.clear();
        m_pool.clear();
    }
    std::unique_ptr<uint32_t[]>& chunk = m_chunks[size_t(page) >> chunkBits];
    if (!chunk) {
        chunk.reset(new (std::nothrow) uint32_t[chunkMask + 1]());
        if (!chunk)
            return nullptr;
    }
    size_t start = m_pool.size();
    chunk[size_t(page) & chunkMask] = uint32_t(start + 1);
    m_pages.push_back(page);
    m_pool.resize(start + size_t(count));
    return m_pool.data() + start;
}

void MappedPages::forget(int32_t page)
{
    // Only the page added last can fail its check: its room is taken back.
    if (!m_pages.empty() && m_pages.back() == page) {
        uint32_t& at = m_chunks[size_t(page) >> chunkBits][size_t(page) & chunkMask];
        m_pool.resize(at - 1);
        at = 0;
        m_pages.pop_back();
    }
}

} // namespace recdb
