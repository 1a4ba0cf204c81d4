#pragma once

// The bytes of the disk's binary files: little-endian numbers appended to a buffer, and a whole
// file written at once through the tools' one output writer (tools/common/ToolOutput.h).

#include <cstdint>
#include <string>
#include <vector>

void put16(std::vector<uint8_t>& out, uint32_t v);
void put32(std::vector<uint8_t>& out, uint32_t v);

// Replaces the file at path with the bytes. False, with "<path>: <reason>" in `error`, when it
// cannot be written whole; the file that was there is then kept.
bool writeBytes(const std::string& path, const void* bytes, size_t size, std::string& error);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
