// Movies on the real movie device and a headless window: AVI files made by the movie writer
// (Cinepak, MS Video 1, raw 8-bit with a palette, Motion JPEG; written by qelavi once a build,
// tests/support/CMakeLists.txt) report their size and length, draw a frame into the port, and
// post their end notice when the virtual clock reaches their length.

#include "WindowFixture.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Font.h"
#include "framework/display/MovieObject.h"
#include "framework/display/WindowObject.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/StringObject.h"
#include "platform/text/TestFontProvider.h"
#include "platform/video/LibavPlayer.h"
#include "platform/video/VideoLibrary.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace platform::video;

namespace {

struct DecodeCase {
    const char* name; // the codec's, and its movie's in QEL_TEST_MOVIES
};

struct MovieDecodeTest : ::testing::TestWithParam<DecodeCase> {
    struct SetUpFirst {
        SetUpFirst()
        {
            qelInstallWindowObjectMaker();
            qelSetFontProvider(std::make_shared<platform::text::TestFontProvider>());
        }
    } first;
    WindowFixture fixture;
    qelWindowObject* port = nullptr;
    TempFolder folder { "qel-movie-decode" };
    std::string path;

    MovieDecodeTest()
    {
        port = dynamic_cast<qelWindowObject*>(fixture.window);
        qelSetMainPort(fixture.windowValue);
        qelResetMovieState();
        qelInstallMovieServices();
        qelSetMediaHooks(qelAnyMovieOpen, nullptr);
    }
    ~MovieDecodeTest() override
    {
        qelCloseAllMovies();
        qelResetMovieState();
        qelSetMoviePlayer(nullptr);
        qelSetMediaHooks(nullptr, nullptr);
        qelSetMainPort(qelNil);
        qelSetFontProvider(nullptr);
    }

    // Eight frames at 10 a second (800 ms) of 32 x 24; frame k's top half is red, green,
    // yellow, magenta by k % 4, the bottom half blue.
    void copyMovie(const char* codec)
    {
        path = (folder / "Clip.AVI").string();
        std::filesystem::copy_file(std::filesystem::path(QEL_TEST_MOVIES) / (std::string(codec) + ".avi"), path);
    }
};

bool reddish(uint32_t c)
{
    return ((c >> 16) & 0xFF) > 0xA0 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60;
}

} // namespace

TEST_P(MovieDecodeTest, SizeLengthFrameAndEndNotice)
{
    copyMovie(GetParam().name);
    // The content names files in any case; the movie finds this one by a lower-case name.
    std::string named = path.substr(0, path.size() - 8) + "clip.avi";
    qelValue movie = qelMovieFromFile(qelStringValue(named.c_str()), "avi", 0);
    ASSERT_FALSE(movie.isNil());
    EXPECT_EQ(qelWidth(movie), 32);
    EXPECT_EQ(qelHeight(movie), 24);
    EXPECT_EQ(qelCount(movie), 8);

    // Frame 0 into the port at (100, 50): red over blue; the rest of the port untouched.
    const platform::gfx::Surface& pixels = *port->offscreen();
    uint32_t before = pixels.pixel(99, 49);
    ASSERT_EQ(qelDrawMovieFrame(movie, 0, 100, 50, 0, 0), 1);
    EXPECT_TRUE(reddish(pixels.pixel(130, 51))) << std::hex << pixels.pixel(130, 51);
    EXPECT_NE(pixels.pixel(130, 72), 0u);
    EXPECT_EQ(pixels.pixel(99, 49), before);
    EXPECT_EQ(qelLeft(movie), 100);

    uint32_t started = qelClockNow();
    ASSERT_EQ(qelPlay(movie, 0, -1, 0), 1);
    EXPECT_TRUE(qelAnyMovieOpen());
    qelEvent event;
    qelGetEvent(event, QEL_MEDIA_NOTICE_EVENT, 5000);
    ASSERT_EQ(event.type, QEL_MEDIA_NOTICE_EVENT);
    EXPECT_EQ(qelMovieOf(qelGet(event.a, 0)), qelMovieOf(movie));
    EXPECT_STREQ(qelCString(qelGet(event.a, 1)), "ended");
    EXPECT_EQ(uint32_t(event.time) - started, 800u);
    EXPECT_FALSE(qelAnyMovieOpen());
    EXPECT_EQ(qelIsPlaying(movie), 0);
}

INSTANTIATE_TEST_SUITE_P(Codecs, MovieDecodeTest,
    ::testing::Values(
        DecodeCase { "cinepak" }, DecodeCase { "msvideo1" }, DecodeCase { "raw8" }, DecodeCase { "mjpeg" }),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The files the error hook was told of, each with its message.
std::vector<std::string> toldFiles;

int recordFileError(const qelValue& message)
{
    toldFiles.push_back(qelErrorFile() + ": " + qelCString(message));
    return 0;
}

} // namespace

// A missing movie is the movie's own box; one that is there but damaged (empty, no movie, cut
// short) is told through the error hook with its file named, as every damaged content file is.
// None of them plays, draws or has a size.
TEST(MovieDecode, MissingAndDamagedFilesAreRefusedWithoutHarm)
{
    // The real device over a window layer of its own: with none installed for the program,
    // message boxes go to the debugger output.
    platform::HeadlessBackend::Options options;
    options.exitWhenStuck = false;
    platform::WindowSystem system(std::make_unique<platform::HeadlessBackend>(options));
    qelSetMoviePlayer(std::make_unique<LibavPlayer>(system, platform::video::loadedMovieSource));
    TempFolder folder("qel-movie-damaged");
    const std::string whole = QEL_TEST_MOVIES "/raw8.avi";
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string damaged[][2] = {
        { "empty.avi", "" },
        { "header.avi", std::string("RIFF\x10\0\0\0AVI LIST", 16) },
        { "half.avi", bytes.substr(0, bytes.size() / 2) },
    };
    std::vector<std::string> expected;
    for (const auto& [name, content] : damaged) {
        std::ofstream((folder / name).string(), std::ios::binary) << content;
        expected.push_back((folder / name).string() + ": " + playerErrorText(ErrorDamagedFile));
    }
    qelResetMovieState();
    toldFiles.clear();
    qelErrorHook previous = qelSetErrorHook(recordFileError);
    std::string missing = (folder / "missing.avi").string();
    for (const std::string& name : { (folder / "empty.avi").string(), (folder / "header.avi").string(),
             (folder / "half.avi").string(), missing }) {
        ::testing::internal::CaptureStderr();
        qelValue movie = qelMovieFromFile(qelStringValue(name.c_str()), "avi", 0);
        EXPECT_EQ(qelPlay(movie, 0, -1, 0), 0) << name;
        EXPECT_EQ(qelWidth(movie), 0) << name;
        EXPECT_EQ(qelDrawMovieFrame(movie, 0, 0, 0, 0, 0), 0) << name;
        std::string shown = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown.find("Cannot instantiate movie: " + name) != std::string::npos, name == missing) << shown;
    }
    qelSetErrorHook(previous);
    EXPECT_EQ(toldFiles, expected);
    {
        // The whole movie they were cut from opens.
        qelValue movie = qelMovieFromFile(qelStringValue(whole.c_str()), "avi", 0);
        EXPECT_EQ(qelWidth(movie), 32);
    }
    qelResetMovieState();
    qelSetMoviePlayer(nullptr);
}
