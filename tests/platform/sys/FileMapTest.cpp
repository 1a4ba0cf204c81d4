// A mapped file cut short under its map: the bytes gone read as zeros and are counted, where an
// unguarded map ends the process with a bus error. Both kinds of map, read in full after the cut
// (and the private copy written to, as a buffer over it is).

#include "platform/sys/FileMap.h"
#include "platform/sys/MapGuard.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::FileMap;

TEST(FileMap, AFileCutUnderItsMapReadsAsZerosPastItsNewEndAndIsCounted)
{
    TempFolder folder("qel_filemap");
    // Several pages of any usual size, ending inside a page (a private copy needs a zero after).
    const size_t size = 300 * 1000 + 7;
    const size_t cut = 5000;
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(1 + i % 251);

    const struct {
        const char* name;
        bool privateCopy;
    } cases[] = { { "read-only view", false }, { "private copy", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path path = folder / "conteudo.bin";
        std::ofstream(path, std::ios::binary) << bytes;
        FileMap map = c.privateCopy ? FileMap::privateCopy(path.string(), 1) : FileMap::readOnly(path.string());
        ASSERT_TRUE(map.isMapped());
        ASSERT_EQ(map.size(), size);
        EXPECT_EQ(map.data()[size - 1], uint8_t(bytes[size - 1]));
        uint64_t missingBefore = platform::missingMappedPages();

        std::filesystem::resize_file(path, cut);
        std::string seen(reinterpret_cast<const char*>(map.data()), size);
        EXPECT_EQ(seen.substr(0, cut), bytes.substr(0, cut));
        EXPECT_EQ(seen.find_first_not_of('\0', cut), std::string::npos);
        EXPECT_GT(platform::missingMappedPages(), missingBefore);
        if (c.privateCopy) {
            map.writableData()[size - 1] = 7;
            EXPECT_EQ(map.data()[size - 1], 7);
        }
    }
}

} // namespace
