#pragma once

// The pictures a test compares the screen or the disk's files with: a BMP file read into a
// bitmap, the sample disk's media pictures by name, and a count of one colour's pixels in a box.

#include "platform/gfx/Bmp.h"
#include "platform/gfx/Dib.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace qel::test {

// The bitmap of the BMP file, or nothing when the file is missing or the decoder refuses it.
inline std::optional<platform::gfx::Dib> readBmpFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
    platform::gfx::Dib picture;
    if (platform::gfx::decodeBmp(bytes, picture) != platform::gfx::BmpError::None)
        return std::nullopt;
    return picture;
}

#ifdef QEL_DISK_ROOT
// A picture of the almanac's sample disk, by its file name in the media folder.
inline std::optional<platform::gfx::Dib> diskPicture(const std::string& name)
{
    return readBmpFile(std::filesystem::path(QEL_DISK_ROOT) / "disk" / "Media" / name);
}
#endif

// How many pixels of the box (x, y, w, h), where it lies on the picture, have the colour
// (0xRRGGBB).
inline int colourCount(const platform::gfx::Dib& picture, int x, int y, int w, int h, uint32_t colour)
{
    int count = 0;
    for (int row = std::max(y, 0); row < std::min(y + h, picture.height()); ++row)
        for (int column = std::max(x, 0); column < std::min(x + w, picture.width()); ++column)
            count += (picture.pixel(column, row) & 0xFFFFFF) == colour;
    return count;
}

} // namespace qel::test
