#pragma once

// The entry offsets of a mapped file's pages, parsed once while they stay here. The pages
// themselves are read in place from the map, so only their offsets are kept, packed one page
// after another in one pool and found through a table by page number: no hashing, no use order.
// When the pool runs out every page is let go at once and the visits fill it again.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace recdb {

class MappedPages {
public:
    // Empties the table for a file of this many pages.
    void reset(int32_t pages);
    // The offsets of the page's entries, or null when they are not here.
    const uint16_t* find(int32_t page) const
    {
        int32_t at = size_t(page) < m_at.size() ? m_at[size_t(page)] : -1;
        return at >= 0 ? m_pool.data() + at : nullptr;
    }
    // Room for the offsets of a page of `count` entries (at most MaxEntries), which the caller
    // fills; forget takes it back from a page that failed its check. Room handed out stays where
    // it is until the pool is let go.
    uint16_t* add(int32_t page, int count);
    void forget(int32_t page);

private:
    std::vector<int32_t> m_at; // by page: where its offsets start in the pool, -1 for none
    std::vector<uint16_t> m_pool;
    std::vector<int32_t> m_pages; // the pages held, in the order they came
    size_t m_capacity { 0 };
};

} // namespace recdb
