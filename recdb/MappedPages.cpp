#include "recdb/MappedPages.h"

#include "recdb/Format.h"

#include <algorithm>

namespace recdb {

namespace {

    // Why: a million offsets (2 MB) hold every page of a file of a few hundred thousand small
    // keys; a page visited after the pool was let go costs only its check again.
    constexpr size_t maximumOffsets = size_t(1) << 20;

} // namespace

void MappedPages::reset(int32_t pages)
{
    m_at.assign(size_t(std::max(pages, 0)), -1);
    m_pages.clear();
    m_pool.clear();
    // Reserved once, the pool never moves: a file needs no more than its pages can hold.
    m_capacity = std::min(m_at.size() * MaxEntries, maximumOffsets);
    m_pool.reserve(m_capacity);
}

uint16_t* MappedPages::add(int32_t page, int count)
{
    if (page < 0 || size_t(page) >= m_at.size() || count < 0 || count > MaxEntries)
        return nullptr;
    if (m_pool.size() + size_t(count) > m_capacity) {
        for (int32_t held : m_pages)
            m_at[size_t(held)] = -1;
        m_pages.clear();
        m_pool.clear();
    }
    m_at[size_t(page)] = int32_t(m_pool.size());
    m_pages.push_back(page);
    m_pool.resize(m_pool.size() + size_t(count));
    return m_pool.data() + m_at[size_t(page)];
}

void MappedPages::forget(int32_t page)
{
    // Only the page added last can fail its check: its room is taken back.
    if (!m_pages.empty() && m_pages.back() == page) {
        m_pool.resize(size_t(m_at[size_t(page)]));
        m_at[size_t(page)] = -1;
        m_pages.pop_back();
    }
}

} // namespace recdb
