#include "platform/sys/FileMap.h"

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
{
}

FileMap& FileMap::operator=(FileMap&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void FileMap::release()
{
    if (m_data)
        munmap(const_cast<uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

FileMap FileMap::readOnly(const std::string& path)
{
    FileMap map;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return map;
    struct stat info;
    // Why: an empty file has nothing to map, and a size that does not fit the address space
    // cannot be mapped whole.
    if (fstat(fd, &info) == 0 && info.st_size > 0 && uint64_t(info.st_size) <= SIZE_MAX) {
        void* data = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (data != MAP_FAILED) {
            map.m_data = static_cast<const uint8_t*>(data);
            map.m_size = size_t(info.st_size);
        }
    }
    // The map keeps the file's pages; the descriptor is not needed past this point.
    ::close(fd);
    return map;
}

} // namespace platform
