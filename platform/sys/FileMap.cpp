#include "platform/sys/FileMap.h"
#include "platform/sys/MapGuard.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

FileMap::~FileMap()
{
    release();
}

FileMap::FileMap(FileMap&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_writable(std::exchange(other.m_writable, false))
{
}

FileMap& FileMap::operator=(FileMap&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_writable = std::exchange(other.m_writable, false);
    }
    return *this;
}

void FileMap::release()
{
    if (m_data) {
        unguardMap(m_data);
        munmap(m_data, m_size);
    }
    m_data = nullptr;
    m_size = 0;
    m_writable = false;
}

FileMap FileMap::readOnly(const std::string& path)
{
    return map(path, false, 0);
}

FileMap FileMap::privateCopy(const std::string& path, size_t zeroBytesAfter)
{
    return map(path, true, zeroBytesAfter);
}

FileMap FileMap::map(const std::string& path, bool privateCopy, size_t zeroBytesAfter)
{
    FileMap map;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return map;
    struct stat info;
    // Why: an empty file has nothing to map, and a size that does not fit the address space
    // cannot be mapped whole.
    bool mappable = fstat(fd, &info) == 0 && info.st_size > 0 && uint64_t(info.st_size) <= SIZE_MAX;
    if (mappable && privateCopy) {
        // The zero bytes past the end exist only inside the file's last page.
        size_t page = size_t(::sysconf(_SC_PAGESIZE));
        size_t tail = size_t(info.st_size) % page;
        mappable = tail != 0 && page - tail >= zeroBytesAfter;
    }
    if (mappable) {
        size_t size = size_t(info.st_size);
        void* data = privateCopy ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0)
                                 : mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (data != MAP_FAILED && guardMap(static_cast<uint8_t*>(data), size, privateCopy, path)) {
            map.m_data = static_cast<uint8_t*>(data);
            map.m_size = size;
            map.m_writable = privateCopy;
        } else if (data != MAP_FAILED) {
            munmap(data, size);
        }
    }
    // The map keeps the file's pages; the descriptor is not needed past this point.
    ::close(fd);
    return map;
}

} // namespace platform
