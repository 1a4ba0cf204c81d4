/*
 * Drives the main window's message procedure through WindowFixture, which sends window-system
 * messages, drains the framework event queue with events() and records beeps, window parameters
 * and dispatched messages. Each test builds its own fixture, and most first drain the start event
 * that creation posts so later checks see only their own events. The tests pin down how mouse, key
 * and character messages become framework events (click counts, drags, key codes, modifiers),
 * where the window and its media rectangle are placed, which messages post or dispatch or return
 * what, and how the bounded queue sheds an auto-repeat.
 */
#include "WindowFixture.h"

#include "framework/runtime/Builtins.h"
#include "platform/window/Keys.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace platform;

// Type, key, modifiers of each event.
using Brief = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

// Reduces each event to its type, key and modifiers so whole sequences compare in one EXPECT_EQ.
Brief brief(const std::vector<qelEvent>& events)
{
    Brief result;
    for (const qelEvent& e : events)
        result.emplace_back(e.type, e.key, e.modifiers);
    return result;
}

TEST(WindowProcedure, CreationPostsTheStartEventAndPlacesTheWindow)
{
    WindowFixture fixture;
    // Draining right after construction shows exactly what creation posted: one start event.
    std::vector<qelEvent> events = fixture.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, QEL_START_EVENT);
    EXPECT_TRUE(events[0].b.isNil()); // the window was not registered yet
    qelWindowBase* w = fixture.window;
    EXPECT_NE(w->handle, 0u);
    // On a 640 x 480 screen the client area covers the screen from its corner.
    EXPECT_EQ(std::tuple(w->createX, w->createY, w->createWidth, w->createHeight), std::tuple(0, 0, 640, 480));
    // In a window the size of the media, the media rectangle is the whole client area.
    EXPECT_EQ(std::tuple(w->mediaLeft, w->mediaTop, w->mediaRight, w->mediaBottom), std::tuple(0, 0, 640, 480));
    // Creation registers the handle, so a lookup finds the same window object.
    EXPECT_EQ(qelWindowFromHandle(w->handle), w);
    EXPECT_FALSE(fixture.headless->windowParams().fullscreen);
}

TEST(WindowProcedure, ClickCountsFollowTheTimeAndDistanceLimits)
{
    WindowFixture fixture;
    // Drains the start event so each click below yields exactly its down and up events.
    fixture.events();
    struct Click {
        uint32_t time;
        int x;
        int y;
        int32_t count;
    };
    // The first click counts 1 even right after the clock starts at the window's corner.
    for (Click c : { Click { 10, 0, 0, 1 }, Click { 1000, 10, 10, 1 }, Click { 1399, 15, 15, 2 },
             Click { 1798, 20, 20, 3 }, Click { 2198, 20, 20, 1 }, Click { 2300, 26, 20, 1 }, Click { 2350, 26, 15, 2 },
             Click { 2400, 26, 21, 1 } }) {
        // Traced: 1399-1000 is 399 with a 5-pixel step, so count 2; 1798 gives 3; 2198 is 400
        // after 1798, so it starts over at 1; 2300 moves 6 in x, so 1; 2350 moves 5 in y, so 2;
        // 2400 moves 6 in y, so 1. A click counts on only while the gap is under 400 and each axis
        // moves at most 5.
        fixture.mouse(WM_LBUTTONDOWN, c.x, c.y, c.time, MK_LBUTTON);
        fixture.mouse(WM_LBUTTONUP, c.x, c.y, c.time + 1);
        std::vector<qelEvent> events = fixture.events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, QEL_MOUSE_DOWN_EVENT);
        EXPECT_EQ(events[0].key, c.count) << c.time;
        EXPECT_EQ(events[0].modifiers, QEL_LEFT_BUTTON);
        EXPECT_EQ(std::tuple(events[0].x, events[0].y, events[0].time), std::tuple(c.x, c.y, int32_t(c.time)));
        EXPECT_EQ(events[0].b, fixture.windowValue);
        EXPECT_EQ(events[1].type, QEL_MOUSE_UP_EVENT);
        EXPECT_EQ(events[1].modifiers, 0);
    }
    // The interval is measured across the clock's wrap.
    fixture.mouse(WM_LBUTTONDOWN, 5, 5, 0xFFFFFF00u, MK_LBUTTON);
    fixture.mouse(WM_LBUTTONUP, 5, 5, 0xFFFFFF01u);
    // 0x20 minus 0xFFFFFF00 in unsigned 32-bit arithmetic is 0x120, 288, under the limit, so this
    // down counts 2.
    fixture.mouse(WM_LBUTTONDOWN, 5, 5, 0x20u, MK_LBUTTON);
    std::vector<qelEvent> events = fixture.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key, 1);
    EXPECT_EQ(events[2].key, 2);
}

TEST(WindowProcedure, MovesPostOnlyChangesAndButtonsMakeDrags)
{
    WindowFixture fixture;
    fixture.events();
    fixture.mouse(WM_MOUSEMOVE, 30, 40);
    // A move to the position already reported posts nothing.
    fixture.mouse(WM_MOUSEMOVE, 30, 40);
    fixture.mouse(WM_LBUTTONDOWN, 50, 60, 100, MK_LBUTTON);
    // Also nothing, since the down already reported this position; the move to 55 is the first
    // drag.
    fixture.mouse(WM_MOUSEMOVE, 50, 60, 0, MK_LBUTTON);
    fixture.mouse(WM_MOUSEMOVE, 55, 60, 0, MK_LBUTTON);
    fixture.mouse(WM_LBUTTONUP, 55, 61);
    EXPECT_EQ(brief(fixture.events()),
        (Brief { { QEL_MOUSE_MOVE_EVENT, 0, 0 }, { QEL_MOUSE_DOWN_EVENT, 1, QEL_LEFT_BUTTON },
            { QEL_DRAG_EVENT, 0, QEL_LEFT_BUTTON }, { QEL_MOUSE_UP_EVENT, 0, 0 } }));
    // A right-button drag posts a drag event, but its modifiers are 0.
    fixture.mouse(WM_MOUSEMOVE, 70, 60, 0, MK_RBUTTON);
    EXPECT_EQ(brief(fixture.events()), (Brief { { QEL_DRAG_EVENT, 0, 0 } }));
    // A right-button drag sets the dragging flag too, so a left release then posts a mouse-up.
    fixture.mouse(WM_LBUTTONUP, 70, 60);
    EXPECT_EQ(fixture.events().size(), 1u);
}

TEST(WindowProcedure, ButtonUpWithoutButtonDownPostsNothing)
{
    WindowFixture fixture;
    fixture.events();
    // A release with no press seen posts no mouse-up.
    fixture.mouse(WM_LBUTTONUP, 10, 10);
    EXPECT_TRUE(fixture.events().empty());
    // Negative coordinates (a captured pointer outside the window) are read as signed.
    fixture.mouse(WM_MOUSEMOVE, -3, -4);
    std::vector<qelEvent> events = fixture.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::tuple(events[0].x, events[0].y), std::tuple(-3, -4));
}

TEST(WindowProcedure, AltAloneAndAltF4)
{
    WindowFixture fixture;
    fixture.events();
    fixture.send(WM_SYSKEYDOWN, VK_MENU);
    fixture.send(WM_SYSKEYUP, VK_MENU);
    // Alt pressed and released alone posts only a key-up, with a code of its own.
    EXPECT_EQ(brief(fixture.events()), (Brief { { QEL_KEY_UP_EVENT, 0x180000, 0 } }));

    fixture.send(WM_SYSKEYDOWN, VK_MENU);
    // VK_F1 + 3 is F4; its code 0x40000 follows the 0x10000 step per function key seen in
    // KeysBecomeFrameworkCodes, with Alt as modifier, and Alt's own release then posts nothing.
    fixture.send(WM_SYSKEYDOWN, VK_F1 + 3);
    fixture.send(WM_SYSKEYUP, VK_F1 + 3);
    fixture.send(WM_SYSKEYUP, VK_MENU);
    EXPECT_EQ(brief(fixture.events()),
        (Brief { { QEL_KEY_DOWN_EVENT, 0x40000, QEL_ALT_KEY }, { QEL_KEY_UP_EVENT, 0x40000, QEL_ALT_KEY } }));
    // The window is not closed by the platform: the application decides.
    EXPECT_TRUE(fixture.system->window().isOpen());
}

TEST(WindowProcedure, ControlLetterPostsTheLetterThenItsCharacter)
{
    WindowFixture fixture;
    fixture.events();
    fixture.send(WM_KEYDOWN, VK_CONTROL);
    fixture.send(WM_KEYDOWN, 'A');
    // The control character posts its own key-down after the letter's, and the letter's release is
    // posted with the character's code 1, not 0x41.
    fixture.send(WM_CHAR, 1);
    fixture.send(WM_KEYUP, 'A');
    fixture.send(WM_KEYUP, VK_CONTROL);
    EXPECT_EQ(brief(fixture.events()),
        (Brief { { QEL_KEY_DOWN_EVENT, 0x41, QEL_CONTROL_KEY }, { QEL_KEY_DOWN_EVENT, 1, QEL_CONTROL_KEY },
            { QEL_KEY_UP_EVENT, 1, QEL_CONTROL_KEY } }));
}

TEST(WindowProcedure, KeysBecomeFrameworkCodes)
{
    struct Case {
        uint8_t vk;
        int32_t code;
    };
    WindowFixture fixture;
    fixture.events();
    for (Case c : { Case { VK_F1, 0x10000 }, Case { VK_F12, 0xC0000 }, Case { VK_INSERT, 0xD0000 },
             Case { VK_DELETE, 0xE0000 }, Case { VK_HOME, 0xF0000 }, Case { VK_END, 0x100000 },
             Case { VK_PRIOR, 0x120000 }, Case { VK_NEXT, 0x130000 }, Case { VK_LEFT, 0x140000 },
             Case { VK_RIGHT, 0x150000 }, Case { VK_UP, 0x160000 }, Case { VK_DOWN, 0x170000 } }) {
        // Each of these keys posts its down and its up with the same code and no modifiers.
        fixture.send(WM_KEYDOWN, c.vk);
        fixture.send(WM_KEYUP, c.vk);
        EXPECT_EQ(
            brief(fixture.events()), (Brief { { QEL_KEY_DOWN_EVENT, c.code, 0 }, { QEL_KEY_UP_EVENT, c.code, 0 } }))
            << int(c.vk);
    }
    // Letters, Enter, Escape and Tab arrive as characters only; the character's release is posted.
    fixture.send(WM_KEYDOWN, 'A');
    fixture.send(WM_CHAR, 'a');
    fixture.send(WM_KEYUP, 'A');
    fixture.send(WM_KEYDOWN, VK_ESCAPE);
    fixture.send(WM_CHAR, 27);
    fixture.send(WM_KEYUP, VK_ESCAPE);
    // A character with no key messages around it posts only its key-down.
    fixture.send(WM_CHAR, 0xE7); // a typed cedilla, cp1252
    EXPECT_EQ(brief(fixture.events()),
        (Brief { { QEL_KEY_DOWN_EVENT, 'a', 0 }, { QEL_KEY_UP_EVENT, 'a', 0 }, { QEL_KEY_DOWN_EVENT, 27, 0 },
            { QEL_KEY_UP_EVENT, 27, 0 }, { QEL_KEY_DOWN_EVENT, 0xE7, 0 } }));
}

// A character the window system sends as its auto-repeat (the previous-state bit) is what the
// queue may shed at the bound of what it keeps; characters typed, each letter typed twice here,
// are not: a later letter takes the auto-repeat's place, and the next is refused with the beep
// of a refused key.
TEST(WindowProcedure, OnlyAnAutoRepeatedCharacterIsShedAtTheQueuesBound)
{
    WindowFixture fixture;
    fixture.environment.setSetting("EventLimit", 2);
    // Freed after the setting changes, so the queue used below is created under the limit of 2.
    qelFreeEventQueue();
    fixture.events();
    // The pool of 2 and the 10,000 the queue keeps beyond it.
    constexpr uint32_t full = 10002;
    constexpr uint32_t repeated = 9000;
    for (uint32_t time = 1; time <= full; ++time) {
        // time / 2 % 26 gives 'a' once, then each later letter twice: times 2 and 3 are 'b', 4 and
        // 5 'c'.
        uint64_t letter = 'a' + time / 2 % 26;
        // Only the character at time 9000 carries the previous-state bit, marking it as an
        // auto-repeat.
        fixture.send(WM_CHAR, letter, time == repeated ? 1 | KEY_WAS_DOWN : 1, time);
    }
    // The queue is full here; 'z' takes the shed auto-repeat's place, while 'q' is refused and
    // beeps.
    fixture.send(WM_CHAR, 'z', 1, full + 1);
    fixture.send(WM_CHAR, 'q', 1, full + 2);
    std::vector<uint32_t> times;
    for (const qelEvent& event : fixture.events())
        times.push_back(uint32_t(event.time));
    std::vector<uint32_t> expected;
    // Every time from 1 to 10003 survives except the shed 9000.
    for (uint32_t time = 1; time <= full + 1; ++time)
        if (time != repeated)
            expected.push_back(time);
    EXPECT_EQ(times, expected);
    EXPECT_EQ(fixture.headless->beeps().size(), 1u);
}

TEST(WindowProcedure, MaximizedMediaRectangleIsCentredAndPositionsAreRelativeToIt)
{
    WindowFixture fixture({ 800, 600 }, true);
    qelWindowBase* w = fixture.window;
    // Centred: (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60, giving right 720 and bottom 540.
    EXPECT_EQ(std::tuple(w->mediaLeft, w->mediaTop, w->mediaRight, w->mediaBottom), std::tuple(80, 60, 720, 540));
    EXPECT_TRUE(fixture.headless->windowParams().fullscreen);
    EXPECT_EQ(fixture.headless->windowParams().width, 800);
    fixture.events();
    fixture.mouse(WM_MOUSEMOVE, 100, 70);
    std::vector<qelEvent> events = fixture.events();
    ASSERT_EQ(events.size(), 1u);
    // 100 - 80 and 70 - 60: positions are taken from the media rectangle's corner.
    EXPECT_EQ(std::tuple(events[0].x, events[0].y), std::tuple(20, 10));
}

TEST(WindowProcedure, WindowedPlacementCentresOnALargerScreen)
{
    WindowFixture fixture({ 1024, 768 });
    qelWindowBase* w = fixture.window;
    // (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144; the client area itself is the media, so it
    // starts at 0, 0.
    EXPECT_EQ(std::tuple(w->createX, w->createY, w->createWidth, w->createHeight), std::tuple(192, 144, 640, 480));
    EXPECT_EQ(std::tuple(w->mediaLeft, w->mediaTop), std::tuple(0, 0));
}

TEST(WindowProcedure, OtherMessagesTable)
{
    WindowFixture fixture;
    fixture.events();
    uint32_t handle = fixture.window->handle;
    // Close returns 0 and only posts a quit event.
    EXPECT_EQ(fixture.send(WM_CLOSE), 0);
    fixture.send(WM_SETFOCUS, 0, 0, 5);
    fixture.send(WM_KILLFOCUS, 0, 0, 6);
    fixture.send(WM_TIMER, 1, 0, 7);
    fixture.send(QEL_USER_WINDOW_MESSAGE, 9, 42, 8);
    // A command is posted with a four-item list: handle, message, and the two parameters.
    fixture.send(WM_COMMAND, 3, 4, 9);
    // Draw-item returns 1, while control-colour and measure-item return -1.
    EXPECT_EQ(fixture.send(WM_DRAWITEM, 11, 12), 1);
    EXPECT_EQ(fixture.send(WM_CTLCOLORSTATIC, 13, 14), -1);
    EXPECT_EQ(fixture.send(WM_MEASUREITEM), -1);

    std::vector<qelEvent> events = fixture.events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, QEL_QUIT_EVENT);
    EXPECT_TRUE(fixture.system->window().isOpen()); // closing only asks
    EXPECT_EQ(std::tuple(events[1].type, events[1].time), std::tuple(QEL_FOCUS_GAINED_EVENT, 5));
    // Focus lost after focus gained leaves the window marked without focus.
    EXPECT_EQ(fixture.window->hasFocus, 0);
    EXPECT_EQ(events[2].type, QEL_FOCUS_LOST_EVENT);
    EXPECT_EQ(std::tuple(events[3].type, events[3].time), std::tuple(QEL_TICK_EVENT, 7));
    EXPECT_EQ(std::tuple(events[4].type, events[4].key), std::tuple(QEL_USER_MESSAGE_EVENT, 9));
    EXPECT_EQ(events[4].a, 42);
    EXPECT_EQ(events[5].type, QEL_COMMAND_EVENT);
    EXPECT_EQ(qelCount(events[5].a), 4);
    EXPECT_EQ(qelGet(events[5].a, 0), int32_t(handle));
    EXPECT_EQ(qelGet(events[5].a, 1), int32_t(WM_COMMAND));
    EXPECT_EQ(qelGet(events[5].a, 2), 3);
    EXPECT_EQ(qelGet(events[5].a, 3), 4);

    // Owner-drawn and control-colour messages reach the dispatcher at once.
    auto& dispatched = fixture.environment.dispatched;
    // Three messages were dispatched at once; only the first two are checked here.
    ASSERT_EQ(dispatched.size(), 3u);
    EXPECT_EQ(qelGet(dispatched[0].a, 1), int32_t(WM_DRAWITEM));
    EXPECT_EQ(qelGet(dispatched[1].a, 1), int32_t(WM_CTLCOLORSTATIC));
}

TEST(WindowProcedure, DestroyingForgetsTheHandleAndEndsTheMessageLoop)
{
    WindowFixture fixture;
    uint32_t handle = fixture.window->handle;
    // Destroying clears the handle, unregisters it and posts the window system's quit message.
    qelDestroyMainWindow(fixture.windowValue);
    EXPECT_EQ(fixture.window->handle, 0u);
    EXPECT_EQ(qelWindowFromHandle(handle), nullptr);
    Message message;
    ASSERT_TRUE(fixture.system->pump().peek(message, true));
    EXPECT_EQ(message.id, WM_QUIT);
}

TEST(WindowProcedure, ScriptedInputArrivesThroughTheQueue)
{
    // The whole path: script, platform translation, pump, procedure, queue.
    WindowFixture fixture({ 640, 480 }, false, "key alt+F4\ndblclick 10 20\n");
    qelPlaceMainWindow(fixture.windowValue);
    Brief seen;
    while (true) {
        qelEvent event;
        qelGetEvent(event, QEL_ALL_EVENTS, 5000);
        // A type of 0 means nothing arrived in the wait; either that or the quit ends the loop.
        if (event.type == 0 || event.type == QEL_QUIT_EVENT)
            break;
        // Filters to key and button-down events, so moves, ups and ticks from the script don't
        // count.
        if (event.type & (QEL_KEY_DOWN_EVENT | QEL_KEY_UP_EVENT | QEL_MOUSE_DOWN_EVENT))
            seen.emplace_back(event.type, event.key, event.modifiers);
    }
    EXPECT_EQ(seen,
        (Brief { { QEL_KEY_DOWN_EVENT, 0x40000, QEL_ALT_KEY }, { QEL_KEY_UP_EVENT, 0x40000, QEL_ALT_KEY },
            { QEL_MOUSE_DOWN_EVENT, 1, QEL_LEFT_BUTTON }, { QEL_MOUSE_DOWN_EVENT, 2, QEL_LEFT_BUTTON } }));
}

} // namespace
