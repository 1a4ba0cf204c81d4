#pragma once

// The whole of a file as its bytes; empty when it cannot be read. Header-only, for every test
// program.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qel::test {

inline std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace qel::test
