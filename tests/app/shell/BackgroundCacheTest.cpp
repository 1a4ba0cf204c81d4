// The menu-bar screens' backgrounds kept decoded: one picture per name and media folder, the
// least recently used one let go past the bound.

#include "app/shell/BackgroundCache.h"
#include "framework/display/Geometry.h"
#include "framework/runtime/Environment.h"
#include "platform/gfx/Bmp.h"
#include "platform/sys/ProcessId.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void writePicture(const fs::path& path, int width)
{
    std::vector<uint8_t> bytes = platform::gfx::encodeBmp(platform::gfx::Dib::create(width, 4, 24));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string nameOf(size_t i)
{
    return "fundo" + std::to_string(i) + ".bmp";
}

} // namespace

TEST(BackgroundCache, KeepsTheLastPicturesUsedByNameAndFolder)
{
    fs::path root = fs::temp_directory_path() / ("velarim-backgrounds-" + std::to_string(platform::processId()));
    const size_t count = BackgroundCache::capacity + 1;
    for (const char* folder : { "a", "b" }) {
        fs::create_directories(root / folder);
        for (size_t i = 0; i < count; ++i)
            writePicture(root / folder / nameOf(i), folder[0] == 'a' ? 8 + int(i) : 100);
    }
    {
        UiFixture ui;
        ui.environment->setSetting("MediaPath", (root / "a").string().c_str());
        BackgroundCache& cache = BackgroundCache::instance();
        cache.release();
        qelValue first = cache.load(nameOf(0).c_str());
        ASSERT_EQ(qelWidth(first), 8);
        EXPECT_EQ(cache.load(nameOf(0).c_str()).object(), first.object()) << "decoded once";
        for (size_t i = 1; i < count; ++i)
            EXPECT_EQ(qelWidth(cache.load(nameOf(i).c_str())), 8 + int(i));
        EXPECT_EQ(cache.size(), BackgroundCache::capacity);

        // With the files gone, what is kept still shows; the first picture went past the bound.
        for (size_t i = 0; i < count; ++i)
            fs::remove(root / "a" / nameOf(i));
        EXPECT_TRUE(cache.load(nameOf(0).c_str()).isNil());
        for (size_t i = 2; i < count; ++i)
            EXPECT_EQ(qelWidth(cache.load(nameOf(i).c_str())), 8 + int(i)) << nameOf(i);

        // The same name in another media folder is another picture.
        ui.environment->setSetting("MediaPath", (root / "b").string().c_str());
        EXPECT_EQ(qelWidth(cache.load(nameOf(2).c_str())), 100);
        cache.release();
        EXPECT_EQ(cache.size(), 0u);
    }
    fs::remove_all(root);
}
