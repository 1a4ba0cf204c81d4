#pragma once

// A copy of a content folder that differs from it in a few files, made at once whatever the
// folder's size: the changed files are written (or left out), the folders on their way are made,
// and everything else is a link to the original. Its settings name no other source disk, so the
// copy's own files are read.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace qel::test {

// FROM mirrored at TO; CHANGED maps a path below FROM to the bytes its copy holds, or to nothing
// for a file the copy leaves out.
inline void mirrorFolder(const std::filesystem::path& from, const std::filesystem::path& to,
    const std::map<std::filesystem::path, std::optional<std::string>>& changed)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        fs::path name = entry.path().filename();
        std::map<fs::path, std::optional<std::string>> below;
        std::optional<std::optional<std::string>> own;
        for (const auto& [path, bytes] : changed) {
            if (*path.begin() != name)
                continue;
            if (std::next(path.begin()) == path.end())
                own = bytes;
            else
                below[path.lexically_relative(name)] = bytes;
        }
        if (own) {
            if (*own)
                std::ofstream(to / name, std::ios::binary) << **own;
        } else if (!below.empty()) {
            mirrorFolder(entry.path(), to / name, below);
        } else {
            fs::create_symlink(entry.path(), to / name);
        }
    }
}

// The almanac's disk FROM mirrored at TO with CHANGED, its settings those of a disk of its own
// (the media folder, a full install, no intro).
inline void mirrorDisk(const std::filesystem::path& from, const std::filesystem::path& to,
    std::map<std::filesystem::path, std::optional<std::string>> changed)
{
    changed["VL98.ini"] = "[QELENVIRONMENT]\nMediaPath=Media\nFullInstall=1\nShowIntro=no\n";
    mirrorFolder(from, to, changed);
}

} // namespace qel::test
