#pragma once

// A folder made under `base` whose path, as `base` spells it, is `length` bytes long, for tests of
// long paths: nested names of `fill` bytes, none longer than 200 (every file system takes 255).

#include <filesystem>
#include <string>

inline std::string nestedFolderOfLength(const std::string& base, size_t length, char fill)
{
    std::string path = base;
    while (path.size() < length) {
        size_t left = length - path.size() - 1;
        // The last name takes what is left; a remainder too short for a name of its own goes
        // into the one before.
        size_t name = left <= 200 ? left : (left - 200 < 8 ? left - 8 : 200);
        path += "/" + std::string(name, fill);
    }
    std::filesystem::create_directories(path);
    return path;
}
