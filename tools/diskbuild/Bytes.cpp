/*
 * Appends numbers to byte buffers least significant byte first, and writes a buffer or raw bytes
 * to a file through qelToolTryWriteOutput.
 */
#include "tools/diskbuild/Bytes.h"

#include "tools/common/ToolOutput.h"

#include <string_view>

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Low half first, so 0x11223344 gives the bytes 44 33 22 11.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

bool writeBytes(const std::string& path, const void* bytes, size_t size, std::string& error)
{
    return qelToolTryWriteOutput(path, std::string_view(static_cast<const char*>(bytes), size), error);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    return writeBytes(path, bytes.data(), bytes.size(), error);
}
