#include "platform/sys/UnnamedFile.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

UnnamedFile::UnnamedFile()
    : m_fd(::memfd_create("qel unnamed file", MFD_CLOEXEC))
{
}

UnnamedFile::~UnnamedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string UnnamedFile::path() const
{
    return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(m_fd);
}

bool UnnamedFile::empty()
{
    return ::ftruncate(m_fd, 0) == 0;
}

std::string UnnamedFile::text() const
{
    std::string text;
    char buffer[65536];
    ssize_t read;
    while ((read = ::pread(m_fd, buffer, sizeof buffer, off_t(text.size()))) > 0)
        text.append(buffer, size_t(read));
    return text;
}

} // namespace platform
