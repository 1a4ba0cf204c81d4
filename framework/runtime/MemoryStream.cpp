/*
 * Implements a read-write stream over a memory block that is either lent by the caller at a fixed
 * size, or owned and allocated from the pooled allocator. Reads and writes share one position,
 * which stays between zero and the capacity. Every write goes through reserve, which grows only
 * owned blocks by copying the old bytes into a larger block and freeing the old one.
 */
#include "framework/runtime/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The smallest owned block, and also the slack added when a write needs more room than doubling
// gives.
constexpr int32_t minimumOwnedBlock = 512;

} // namespace

qelMemoryStream::qelMemoryStream(uint8_t* block, int32_t size)
{
    // A caller's block is lent, so it is never freed or grown. m_owner is still 0 here, so lend
    // accepts it.
    if (block) {
        lend(block, size);
        return;
    }
    // A small or negative size still gets 512 bytes: size 100 gives capacity 512.
    m_capacity = std::max(minimumOwnedBlock, size);
    m_block = static_cast<uint8_t*>(qelAlloc(size_t(m_capacity)));
    m_owner = 1;
    // A failed allocation leaves capacity 0. Reads then report the end at once, and writes fail in
    // reserve because m_block is null.
    if (!m_block)
        m_capacity = 0;
}

qelMemoryStream::~qelMemoryStream()
{
    if (m_owner && m_block)
        qelFree(m_block, size_t(m_capacity));
}

int32_t qelMemoryStream::seek(int32_t position)
{
    // The end itself (position == capacity) is a valid place, and seeking there makes atEnd true.
    if (position < 0 || position > m_capacity)
        return 0;
    m_position = position;
    return 1;
}

int32_t qelMemoryStream::readByte()
{
    if (m_position >= m_capacity)
        return -1;
    return m_block[m_position++];
}

int32_t qelMemoryStream::read(uint8_t* bytes, int32_t count)
{
    if (count <= 0 || m_position >= m_capacity)
        return 0;
    // A short read takes only what lies before the capacity: capacity 512, position 500, count 100
    // reads 12 bytes.
    int32_t n = std::min(count, m_capacity - m_position);
    std::memcpy(bytes, m_block + m_position, size_t(n));
    m_position += n;
    return n;
}

bool qelMemoryStream::reserve(int64_t needed, bool doubleOnly)
{
    int64_t free = int64_t(m_capacity) - m_position;
    if (needed <= free)
        return true;
    if (!m_owner || !m_block)
        return false;
    // The block doubles first. A bulk write needing more gets exactly its need plus 512: capacity
    // 512, position 500, writing 2000 needs 2500 > 1024, so the block grows to 3012. Writing 100
    // bytes grows it to 1024.
    int64_t grown = int64_t(m_capacity) * 2;
    if (!doubleOnly && grown < int64_t(m_position) + needed)
        grown = int64_t(m_position) + needed + minimumOwnedBlock;
    // Why: positions and sizes are 32-bit; a block that would pass that cannot be addressed.
    if (grown > std::numeric_limits<int32_t>::max())
        return false;
    auto* block = static_cast<uint8_t*>(qelAlloc(size_t(grown)));
    if (!block)
        return false;
    std::memcpy(block, m_block, size_t(m_capacity));
    qelFree(m_block, size_t(m_capacity));
    m_block = block;
    m_capacity = int32_t(grown);
    return true;
}

int32_t qelMemoryStream::writeByte(uint8_t byte)
{
    // Doubling always makes room for one byte, since an owned block holds at least 512 bytes and
    // the position never passes the capacity.
    if (!reserve(1, true))
        return 0;
    m_block[m_position++] = byte;
    return 1;
}

int32_t qelMemoryStream::write(const uint8_t* bytes, int32_t count)
{
    if (count <= 0)
        return 0;
    if (!reserve(count, false))
        return 0;
    std::memcpy(m_block + m_position, bytes, size_t(count));
    m_position += count;
    return count;
}

bool qelMemoryStream::lend(uint8_t* block, int32_t size)
{
    // An owned block is refused, since replacing it would leave it unfreed.
    if (m_owner || !block)
        return false;
    m_block = block;
    // Why: a negative size would let reads and writes run before the block.
    m_capacity = std::max(size, 0);
    m_position = 0;
    return true;
}

qelValue qelNewMemoryStream(uint8_t* block, int32_t size)
{
    return qelMakeObjectValue(QEL_STREAM_TYPE, new qelMemoryStream(block, size));
}
