// Transitions and fades on a small headless window whose back end keeps every presented frame
// with its virtual time: fade frames equal the blend formula pixel for pixel, fades end in the
// colour in both buffers, every bitmap code covers its whole rectangle, and the switches and
// edge rules hold.

#include "framework/display/Transition.h"
#include "framework/display/AppWindow.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Fade.h"
#include "framework/display/Font.h"
#include "framework/display/WindowObject.h"
#include "framework/runtime/CurrentEnvironment.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "platform/gfx/MemoryDc.h"
#include "platform/sys/Random.h"
#include "platform/text/TestFontProvider.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

namespace transitionTest {

using platform::gfx::Rect;
using platform::gfx::Surface;

namespace {

// The screen size given to the backend and the MediaWidth and MediaHeight settings alike, so the
// media area is the whole window; 48 rows make exactly three rows of 16 x 16 blocks.
constexpr int mediaWidth = 64;
constexpr int mediaHeight = 48;

// One presented picture with the virtual clock at the moment it was shown; the fade tests derive
// each frame's weight from this time.
struct Frame {
    uint32_t time;
    Surface shown;
};

// A headless back end that keeps a copy of every frame it presents, in order, so tests can check
// the intermediate pictures of a transition and not just its end.
class FrameBackend : public platform::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void present(const Surface& front, const Rect& dirty) override
    {
        // The base present runs first so that shown() already holds the new picture when it is
        // copied.
        HeadlessBackend::present(front, dirty);
        frames.push_back({ now(), shown() });
    }
    void presentComposed(const Rect& dirty) override
    {
        HeadlessBackend::presentComposed(dirty);
        frames.push_back({ now(), shown() });
    }
    // Grows with every present; fillFront clears it so that only the frames of the transition
    // under test remain.
    std::vector<Frame> frames;
};

// An environment with only the base behaviour, made current by Screen so that settings can be set
// per test.
class TestEnvironment : public qelEnvironmentBase { };

// A picture whose every pixel differs from its neighbours.
uint32_t patternPixel(int x, int y)
{
    // Red from 37x + 11y, green from 5x + 29y, blue from x times y, each taken mod 256, with no
    // alpha bits; for example (1, 0) gives 0x250500 and (0, 1) gives 0x0B1D00.
    return uint32_t((x * 37 + y * 11) & 0xFF) << 16 | uint32_t((x * 5 + y * 29) & 0xFF) << 8 | uint32_t((x * y) & 0xFF);
}

// Each channel is (p x (128 - w) + c x w) >> 7, so weight 0 gives p and 128 gives c; with p = 64,
// c = 192 and w = 32 a channel is (6144 + 6144) >> 7 = 96. The top byte of the result is always
// zero.
uint32_t blend(uint32_t p, uint32_t c, int w)
{
    auto channel = [&](int shift) {
        return ((((p >> shift) & 0xFF) * uint32_t(128 - w) + ((c >> shift) & 0xFF) * uint32_t(w)) >> 7) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// One Screen per test: the constructor installs the window system, fonts, environment, main window
// and port; the destructor undoes them.
struct Screen {
    Screen()
    {
        qelInstallWindowObjectMaker();
        qelSetFontProvider(std::make_shared<platform::text::TestFontProvider>());
        platform::HeadlessBackend::Options options;
        options.screen = { mediaWidth, mediaHeight };
        // Waits inside transitions pass on the virtual clock with no input, so the back end must
        // not stop when nothing happens; the quiet limit is the largest int32.
        options.exitWhenStuck = false;
        options.quietLimitMs = 0x7FFFFFFF;
        auto b = std::make_unique<FrameBackend>(options);
        // One long wait is the whole script, so no scripted input arrives during a test; std::get
        // throws if parsing returned the other alternative.
        b->setScript(std::get<platform::Script>(platform::Script::parse("wait 86400000\n")));
        // Kept as a raw pointer before ownership moves into the window system, which outlives
        // every use here.
        backend = b.get();
        system = std::make_unique<platform::WindowSystem>(std::move(b));
        qelSetWindowSystem(system.get());
        environment.makeCurrent();
        environment.setSetting("MediaWidth", mediaWidth);
        environment.setSetting("MediaHeight", mediaHeight);
        // Start from an empty event queue and no cached screen size, so nothing from an earlier
        // Screen is reused.
        qelFreeEventQueue();
        qelClearScreenSizeCache();
        windowValue = qelCreateMainWindow();
        // Null if the window's object is of another type; later code uses port unchecked.
        port = dynamic_cast<qelWindowObject*>(qelWindowOf(windowValue));
        qelSetMainPort(windowValue);
        system->window().validate(nullptr);
        // The first take makes the event pool.
        qelEvent first;
        qelGetEvent(first, QEL_ALL_EVENTS, 0);
    }
    ~Screen()
    {
        // Main port cleared before the window is destroyed, and the window system removed last,
        // after the queue is freed.
        qelSetMainPort(qelNil);
        qelDestroyMainWindow(windowValue);
        windowValue = qelNil;
        qelFreeEventQueue();
        qelSetWindowSystem(nullptr);
        qelSetFontProvider(nullptr);
    }

    // The window's displayed buffer, which transitions write into.
    Surface& front() { return system->window().front(); }
    // The port's back buffer, which transitions read their new picture from.
    const Surface& offscreen() { return *port->offscreen(); }
    void fillOffscreen(uint32_t (*pixel)(int, int))
    {
        // offscreen() returns a const reference, so the cast is needed to draw into it.
        Surface& s = const_cast<Surface&>(offscreen());
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                s.setPixel(x, y, pixel(x, y));
    }
    // Fills the displayed buffer, marks it changed and flushes it so the back end shows it, then
    // drops the frames this flush recorded.
    void fillFront(uint32_t pixel)
    {
        front().fill(pixel);
        system->window().frontChanged(front().bounds());
        system->window().flush();
        backend->frames.clear();
    }

    FrameBackend* backend = nullptr;
    std::unique_ptr<platform::WindowSystem> system;
    TestEnvironment environment;
    qelValue windowValue;
    qelWindowObject* port = nullptr;
};

// Pixels of `s` inside `r` that differ from `expected(x, y)`.
template<typename F> int mismatches(const Surface& s, const Rect& r, F expected)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += s.pixel(x, y) != expected(x, y);
    return n;
}

} // namespace

TEST(Fade, FramesFollowTheBlendAndEndInTheColourInBothBuffers)
{
    Screen screen;
    screen.fillOffscreen(patternPixel);
    screen.fillFront(0);
    Surface picture = screen.offscreen();
    // The colour is 0x00BBGGRR while pixels are 0x00RRGGBB, so red and blue swap: 0x302010 becomes
    // 0x102030.
    const int32_t colour = 0x302010; // 0x00BBGGRR
    const uint32_t colourPixel = 0x102030;
    Rect all { 0, 0, mediaWidth, mediaHeight };

    // Fade in from the colour: weight k shows (c x (128 - k) + p x k) >> 7.
    qelSetColor(colour);
    uint32_t start = qelClockNow();
    // Code 12 fades in over 1000 ms; the virtual clock must advance by exactly that time.
    qelTransition(12, 1000, 0, 0, 0, -1, -1);
    EXPECT_EQ(qelClockNow() - start, 1000u);
    std::vector<int> weights;
    for (const Frame& f : screen.backend->frames) {
        // Weight is elapsed time scaled to 0..128 and truncated; a frame at 250 ms has k = 32, so
        // the colour still has weight 96.
        int k = int(int64_t(f.time - start) * 128 / 1000);
        weights.push_back(k);
        ASSERT_EQ(
            mismatches(f.shown, all, [&](int x, int y) { return blend(picture.pixel(x, y), colourPixel, 128 - k); }), 0)
            << "frame at " << (f.time - start) << " ms";
    }
    // Only distinct weights count, so a run of identical frames cannot pass the check for at least
    // three intermediate steps.
    std::sort(weights.begin(), weights.end());
    weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
    EXPECT_GE(std::count_if(weights.begin(), weights.end(), [](int k) { return k > 0 && k < 128; }), 3);
    // After the fade in, both the back end and the front buffer show the offscreen picture
    // exactly.
    EXPECT_EQ(screen.backend->shown(), picture);
    EXPECT_EQ(screen.front(), picture);

    // Fade out to the colour: weight k shows (p x (128 - k) + c x k) >> 7.
    screen.backend->frames.clear();
    start = qelClockNow();
    // Code 13 fades out over 600 ms; frames at weight 0 or 128 are not checked, since 600 ms gives
    // k = 128.
    qelTransition(13, 600, 0, 0, 0, -1, -1);
    int checked = 0;
    for (const Frame& f : screen.backend->frames) {
        int k = int(int64_t(f.time - start) * 128 / 600);
        if (k > 0 && k < 128) {
            ASSERT_EQ(
                mismatches(f.shown, all, [&](int x, int y) { return blend(picture.pixel(x, y), colourPixel, k); }), 0);
            ++checked;
        }
    }
    EXPECT_GE(checked, 3);
    Surface coloured(mediaWidth, mediaHeight, colourPixel);
    // A fade out leaves the colour in the offscreen buffer as well as on screen, and the port
    // keeps the colour that was set.
    EXPECT_EQ(screen.offscreen(), coloured);
    EXPECT_EQ(screen.front(), coloured);
    EXPECT_EQ(screen.backend->shown(), coloured);
    EXPECT_EQ(screen.port->color, colour);
}

// The blend of a frame against the palette formula, channel by channel, for every weight, every
// channel value and colours at the channels' extremes, from another surface and in place; the
// rectangle alone changes, clipped to the surface.
TEST(Fade, BlendIsThePaletteFormulaForEveryWeightAndChannel)
{
    // Red runs 0 to 255 and green 255 to 0 across the 256 columns, so every channel value meets
    // every weight; alpha is set to 0xFF.
    Surface source(256, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x)
            source.setPixel(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(255 - x) << 8 | uint32_t((x * 7 + y * 32) & 255));
    for (uint32_t colour : { 0x000000u, 0xFFFFFFu, 0x102030u, 0xFF00FFu, 0x00FF00u, 0x010101u }) {
        for (int w = 0; w <= 128; ++w) {
            Surface shown = source;
            // In place, with a rectangle 300 wide on a 256-wide surface, so the blend must clip to
            // the surface.
            qelFadeBlend(shown.view(), shown.view(), Rect { 0, 0, 300, 8 }, colour, w);
            ASSERT_EQ(mismatches(shown, Rect { 0, 0, 256, 8 },
                          [&](int x, int y) { return blend(source.pixel(x, y), colour, w); }),
                0)
                << std::hex << colour << std::dec << " at weight " << w;
            Surface other(256, 8, 0x123456);
            // Blending from another surface must overwrite the whole of the 0x123456 fill and give
            // the same picture as the in-place blend.
            qelFadeBlend(source.view(), other.view(), Rect { 0, 0, 256, 8 }, colour, w);
            ASSERT_EQ(other, shown);
        }
    }
    Surface shown = source;
    // Rect fields are left, top, right, bottom; weight 128 paints pure white inside columns 10 to
    // 19 and rows 2 and 3 only.
    qelFadeBlend(shown.view(), shown.view(), Rect { 10, 2, 20, 4 }, 0xFFFFFF, 128);
    EXPECT_EQ(mismatches(shown, Rect { 0, 0, 256, 8 },
                  [&](int x, int y) {
                      return x >= 10 && x < 20 && y >= 2 && y < 4 ? 0xFFFFFFu : source.pixel(x, y);
                  }),
        0);
}

// A fade out from a screen that already shows the colour (the window's first screen is black, the
// fade colour 1) would show no change: it takes the colour at once. One pixel that differs more
// than a step makes it a real fade, over its whole time.
TEST(Fade, OutFromTheColourItselfTakesNoTime)
{
    Screen screen;
    // Colour 1 in 0x00BBGGRR sets red to 1, hence 0x010000 as a pixel.
    const uint32_t colourOne = 0x010000; // colour 1 (0x00BBGGRR) as a pixel
    struct Case {
        uint32_t odd; // one pixel of the black screen
        uint32_t took;
    } cases[] = { { 0x000000, 0 }, { 0x020101, 0 }, { 0x000002, 600 }, { 0x030000, 600 } };
    for (const Case& c : cases) {
        screen.fillFront(0);
        screen.front().setPixel(7, 5, c.odd);
        qelSetColor(1);
        uint32_t start = qelClockNow();
        qelTransition(13, 600, 0, 0, 0, -1, -1);
        EXPECT_EQ(qelClockNow() - start, c.took) << std::hex << c.odd;
        // Either way the screen ends entirely in the colour.
        EXPECT_EQ(screen.front(), Surface(mediaWidth, mediaHeight, colourOne));
    }
}

TEST(Fade, NoTimeJumpsToTheEndAndDisabledTransitionsDoNothing)
{
    Screen screen;
    screen.fillOffscreen(patternPixel);
    screen.fillFront(0);
    Surface picture = screen.offscreen();
    qelSetColor(1);
    uint32_t start = qelClockNow();
    // Zero and negative times show the offscreen picture at once.
    qelTransition(12, 0, 0, 0, 0, -1, -1);
    qelTransition(12, -5, 0, 0, 0, -1, -1);
    EXPECT_EQ(screen.backend->shown(), picture);
    // A fade out with no time jumps to the colour without advancing the clock.
    qelTransition(13, 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(qelClockNow(), start) << "no waiting";
    EXPECT_EQ(screen.backend->shown(), Surface(mediaWidth, mediaHeight, 0x010000));

    screen.fillOffscreen(patternPixel);
    screen.fillFront(0);
    // With Disable Transitions set, codes 1 to 13 leave the clock, the black front, the offscreen
    // picture and the frame list untouched.
    screen.environment.setBoolSetting("Disable Transitions", 1);
    for (int code = 1; code <= 13; ++code)
        qelTransition(code, 300, 0, 0, 0, -1, -1);
    EXPECT_EQ(qelClockNow(), start);
    EXPECT_EQ(screen.front(), Surface(mediaWidth, mediaHeight, 0));
    EXPECT_EQ(screen.offscreen(), picture);
    EXPECT_TRUE(screen.backend->frames.empty());
}

TEST(Fade, WithoutEmulationKeepsTimingAndEndStates)
{
    Screen screen;
    // Without palette fade emulation the display reports no fade support.
    screen.environment.setBoolSetting("EmulatePaletteFades", 0);
    EXPECT_EQ(qelCanFadeDisplay(), 0);
    screen.fillOffscreen(patternPixel);
    screen.fillFront(0);
    Surface picture = screen.offscreen();
    qelSetColor(0x0000FF);
    uint32_t start = qelClockNow();
    qelTransition(12, 400, 0, 0, 0, -1, -1);
    EXPECT_EQ(qelClockNow() - start, 400u);
    for (const Frame& f : screen.backend->frames)
        EXPECT_TRUE(f.shown == picture || f.shown == Surface(mediaWidth, mediaHeight, 0xFF0000)) << "no blend";
    EXPECT_EQ(screen.backend->shown(), picture);
}

TEST(Transition, EveryBitmapCodeCoversItsWholeRectangle)
{
    Screen screen;
    // Sides that are not multiples of the steps, to catch uncovered remnants.
    const Rect rect = Rect::fromSize(5, 3, 37, 29);
    for (int code = 2; code <= 11; ++code) {
        for (int step : { 0, 4, 7 }) {
            SCOPED_TRACE(::testing::Message() << "code " << code << " step " << step);
            screen.fillOffscreen(patternPixel);
            screen.fillFront(0);
            uint32_t start = qelClockNow();
            qelTransition(code, 200, step, rect.left, rect.top, rect.width(), rect.height());
            // Allows 10 ms beyond the requested 200 ms.
            EXPECT_LE(qelClockNow() - start, 210u) << "paced by the time, not more";
            EXPECT_EQ(mismatches(screen.front(), rect, patternPixel), 0);
            EXPECT_EQ(screen.backend->shown(), screen.front());
            // For codes 4 and up, the rows above the rectangle and the columns to its right must
            // stay black.
            if (code >= 4) {
                // Nothing outside the rectangle.
                EXPECT_EQ(mismatches(screen.front(), { 0, 0, mediaWidth, rect.top }, [](int, int) { return 0u; }), 0);
                EXPECT_EQ(
                    mismatches(screen.front(), { rect.right, 0, mediaWidth, mediaHeight }, [](int, int) { return 0u; }),
                    0);
            }
        }
    }
}

TEST(Transition, PiecesComeInOrderAndBlocksFollowTheSeed)
{
    Screen screen;
    // Code 8 with step 4 over 40 rows: after the first two passes rows 0, 1, 4, 5... are new.
    screen.fillOffscreen(patternPixel);
    screen.fillFront(0);
    qelTransition(8, 400, 4, 0, 0, mediaWidth, 40);
    ASSERT_FALSE(screen.backend->frames.empty());
    const Surface& first = screen.backend->frames.front().shown;
    for (int y = 0; y < 40; ++y) {
        bool drawn = y % 4 <= 1;
        // Column 3 of the first frame: rows 0, 1, 4, 5 and so on show the picture, rows 2, 3, 6, 7
        // stay black.
        EXPECT_EQ(first.pixel(3, y), drawn ? patternPixel(3, y) : 0u) << "row " << y;
    }

    // A negative width reaches the media's right edge.
    screen.fillFront(0);
    // From column 10 with width -1 the transition covers columns 10 to 63, and columns 0 to 9 stay
    // black.
    qelTransition(4, 100, 0, 10, 0, -1, mediaHeight);
    EXPECT_EQ(mismatches(screen.front(), { 10, 0, mediaWidth, mediaHeight }, patternPixel), 0);
    EXPECT_EQ(mismatches(screen.front(), { 0, 0, 10, mediaHeight }, [](int, int) { return 0u; }), 0);

    // Code 7 with step 0 draws 16 x 16 blocks in an order the generator's seed fixes.
    auto firstBlocks = [&] {
        // The offscreen buffer still holds the pattern filled above; only the front is reset, and
        // the seed is set again before each run.
        screen.fillFront(0);
        platform::randomSeed(42);
        qelTransition(7, 1200, 0, 0, 0, mediaWidth, mediaHeight);
        return screen.backend->frames.front().shown;
    };
    Surface once = firstBlocks();
    EXPECT_EQ(firstBlocks(), once);
    // The 64 x 48 area has 4 x 3 blocks; each block's top-left and bottom-right corners must agree
    // on whether it is drawn.
    for (int by = 0; by < mediaHeight; by += 16)
        for (int bx = 0; bx < mediaWidth; bx += 16) {
            bool drawn = once.pixel(bx, by) == patternPixel(bx, by);
            EXPECT_EQ(once.pixel(bx + 15, by + 15) == patternPixel(bx + 15, by + 15), drawn) << "whole blocks";
        }
}

TEST(Transition, ZoomGrowsToTheMediaAreaOnTicksAndKeepsTheFrameworkTimer)
{
    Screen screen;
    screen.fillOffscreen(patternPixel);
    screen.fillFront(0);
    qelStartTimer(250);
    uint32_t start = qelClockNow();
    // Code 1 zooms from a 10 x 8 rectangle at (20, 16) with step 5 and time 20.
    qelTransition(1, 20, 5, 20, 16, 10, 8);
    EXPECT_GE(qelClockNow() - start, 100u) << "five ticks of 20 ms";
    EXPECT_EQ(mismatches(screen.front(), { 0, 0, mediaWidth, mediaHeight }, patternPixel), 0);
    // After the zoom the framework timer has id 1 and its 250 ms period again.
    EXPECT_EQ(qelTimerId(), 1);
    EXPECT_EQ(qelTimerPeriod(), 250);
    qelEvent tick;
    qelPeekEvent(tick, QEL_TICK_EVENT, 0);
    // A peeked event of type 0 means no tick is left in the queue.
    EXPECT_EQ(tick.type, 0) << "queued ticks are removed";
    qelStopTimer();
}

TEST(Transition, ZoomWithNoTimeEndsAtOnceShowingTheWholePicture)
{
    for (int32_t time : { 0, -20 }) {
        // A fresh Screen for each time, so the second run starts with no leftover timer or frames.
        Screen screen;
        screen.fillOffscreen(patternPixel);
        screen.fillFront(0);
        qelStartTimer(250);
        uint32_t start = qelClockNow();
        qelTransition(1, time, 5, 20, 16, 10, 8);
        EXPECT_LT(qelClockNow() - start, 20u) << time;
        EXPECT_EQ(mismatches(screen.front(), { 0, 0, mediaWidth, mediaHeight }, patternPixel), 0) << time;
        EXPECT_EQ(qelTimerPeriod(), 250) << time;
        qelStopTimer();
    }
}

TEST(Transition, DibBitsOffsets)
{
    // Writes the header size little-endian at bytes 0 to 3; a 12-byte header takes its bit count
    // at byte 10, a longer one at byte 14, with the used-colour count at bytes 32 to 35 when the
    // size is at least 36.
    auto header = [](uint32_t size, uint16_t bits, uint32_t used, size_t total) {
        std::vector<uint8_t> b(total, 0);
        for (int i = 0; i < 4; ++i)
            b[size_t(i)] = uint8_t(size >> (8 * i));
        if (size == 12) {
            b[10] = uint8_t(bits);
        } else {
            b[14] = uint8_t(bits);
            for (int i = 0; i < 4 && size >= 36; ++i)
                b[size_t(32 + i)] = uint8_t(used >> (8 * i));
        }
        return b;
    };
    // The offset is the header plus a palette of 3 bytes per entry after a 12-byte header and 4
    // bytes otherwise. An 8-bit DIB with used 0 has 256 entries, a 4-bit DIB with used 3 has 3,
    // and a 24-bit DIB has none. The result is -1 for 500 bytes against 40 + 1024, for a header
    // size of 300 in a 100-byte buffer, and for a huge used count.
    struct Case {
        std::vector<uint8_t> dib;
        int64_t offset;
    } cases[] = {
        { header(12, 8, 0, 2000), 12 + 256 * 3 },
        { header(40, 8, 0, 2000), 40 + 256 * 4 },
        { header(40, 4, 3, 2000), 40 + 3 * 4 },
        { header(40, 24, 7, 2000), 40 },
        { header(40, 8, 0, 500), -1 },
        { header(300, 8, 0, 100), -1 },
        { header(40, 8, 0x40000000, 2000), -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(qelDIBBits(c.dib.data(), c.dib.size()), c.offset);
}

} // namespace transitionTest
