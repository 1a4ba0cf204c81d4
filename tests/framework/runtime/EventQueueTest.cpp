#include "HeadlessFixture.h"

#include "framework/runtime/List.h"
#include "platform/window/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

qelEvent eventOf(int32_t type, int32_t time = 0, int32_t key = 0)
{
    qelEvent event;
    event.type = type;
    event.time = time;
    event.key = key;
    return event;
}

// Takes every queued event (time-out 0) and answers their types and times.
std::vector<std::pair<int32_t, int32_t>> drain()
{
    std::vector<std::pair<int32_t, int32_t>> taken;
    while (true) {
        qelEvent event;
        qelGetEvent(event, QEL_ALL_EVENTS, 0);
        if (event.type == 0)
            return taken;
        taken.emplace_back(event.type, event.time);
    }
}

using Taken = std::vector<std::pair<int32_t, int32_t>>;

// Opens the platform window with a procedure that turns timer messages into tick events.
void openTickWindow(HeadlessFixture& fixture)
{
    platform::WindowParams params { "t", 64, 48, false };
    platform::WindowSystem* system = fixture.system.get();
    system->window().create(params, [system](platform::WindowHandle, uint32_t id, uint64_t, int64_t) -> int64_t {
        if (id == platform::WM_TIMER)
            qelPostEvent(eventOf(QEL_TICK_EVENT, int32_t(system->pump().messageTime())));
        return 0;
    });
}

TEST(EventQueue, PoolLimitRefusesDistinctEventsAndMergesMoves)
{
    HeadlessFixture fixture;
    fixture.setting("EventLimit", "2");
    EXPECT_EQ(qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 1)), 1);
    EXPECT_EQ(qelPostEvent(eventOf(QEL_MOUSE_MOVE_EVENT, 2)), 1);
    EXPECT_EQ(qelEventPoolSize(), 2);
    EXPECT_EQ(qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 3)), 0);
    EXPECT_EQ(qelPostEvent(eventOf(QEL_MOUSE_MOVE_EVENT, 4)), 1);
    EXPECT_EQ(drain(), (Taken { { QEL_KEY_DOWN_EVENT, 1 }, { QEL_MOUSE_MOVE_EVENT, 4 } }));
}

TEST(EventQueue, EventLimitIsBroughtIntoASaneRange)
{
    struct Case {
        const char* value;
        int32_t pool;
    };
    for (Case c : { Case { "0", 2 }, Case { "-7", 2 }, Case { "80", 80 }, Case { "99999999", 10000 } }) {
        HeadlessFixture fixture;
        fixture.setting("EventLimit", c.value);
        // The start event is never lost, whatever the setting says.
        EXPECT_EQ(qelPostEvent(eventOf(QEL_START_EVENT)), 1) << c.value;
        EXPECT_EQ(qelEventPoolSize(), c.pool) << c.value;
    }
    HeadlessFixture fixture;
    qelPostEvent(eventOf(QEL_START_EVENT));
    EXPECT_EQ(qelEventPoolSize(), 50);
}

TEST(EventQueue, MovesDragsTicksAndQuitsReplaceTheQueuedOneInItsPlace)
{
    for (int32_t type : { QEL_MOUSE_MOVE_EVENT, QEL_DRAG_EVENT, QEL_TICK_EVENT, QEL_QUIT_EVENT }) {
        HeadlessFixture fixture;
        qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 1));
        qelPostEvent(eventOf(type, 2));
        qelPostEvent(eventOf(QEL_MOUSE_DOWN_EVENT, 3));
        EXPECT_EQ(qelPostEvent(eventOf(type, 4)), 1);
        EXPECT_EQ(drain(), (Taken { { QEL_KEY_DOWN_EVENT, 1 }, { type, 4 }, { QEL_MOUSE_DOWN_EVENT, 3 } })) << type;
    }
    // Other kinds pile up.
    HeadlessFixture fixture;
    qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 1));
    qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 2));
    EXPECT_EQ(drain(), (Taken { { QEL_KEY_DOWN_EVENT, 1 }, { QEL_KEY_DOWN_EVENT, 2 } }));
}

TEST(EventQueue, MasksAndFlushesLeaveOtherEventsQueuedInOrder)
{
    HeadlessFixture fixture;
    qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 1));
    qelPostEvent(eventOf(QEL_TICK_EVENT, 2));
    qelPostEvent(eventOf(QEL_MOUSE_UP_EVENT, 3));
    qelPostEvent(eventOf(QEL_KEY_UP_EVENT, 4));
    qelPostEvent(eventOf(QEL_MOUSE_UP_EVENT, 5));

    qelEvent event;
    qelGetEvent(event, QEL_MOUSE_UP_EVENT, -1);
    EXPECT_EQ(event.time, 3);
    qelFlushEvents(QEL_TICK_EVENT);
    qelGetEvent(event, QEL_KEY_UP_EVENT | QEL_MOUSE_UP_EVENT, -1);
    EXPECT_EQ(event.time, 4);
    EXPECT_EQ(drain(), (Taken { { QEL_KEY_DOWN_EVENT, 1 }, { QEL_MOUSE_UP_EVENT, 5 } }));
}

TEST(EventQueue, FirstTakeMakesThePoolAndPeekMakesNone)
{
    HeadlessFixture fixture;
    qelEvent event = eventOf(QEL_KEY_DOWN_EVENT);
    qelPeekEvent(event, QEL_ALL_EVENTS, -1);
    EXPECT_EQ(event.type, 0);
    EXPECT_EQ(qelEventPoolSize(), 0);
    event = eventOf(QEL_KEY_DOWN_EVENT);
    qelGetEvent(event, QEL_ALL_EVENTS, -1);
    EXPECT_EQ(event.type, 0);
    EXPECT_EQ(event.time, 1000);
    EXPECT_EQ(qelEventPoolSize(), 50);
}

TEST(EventQueue, TimeOutZeroReturnsTheEmptyEventAtOnce)
{
    HeadlessFixture fixture;
    qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 7));
    uint32_t start = qelClockNow();
    qelEvent event;
    qelGetEvent(event, QEL_MOUSE_DOWN_EVENT, 0);
    EXPECT_EQ(event.type, 0);
    EXPECT_EQ(uint32_t(event.time), start);
    EXPECT_EQ(qelClockNow(), start);
    EXPECT_EQ(drain(), (Taken { { QEL_KEY_DOWN_EVENT, 7 } }));
}

// A key still in the window's queue, not yet turned into an event: a look with no time to
// wait must pass it on and find it, as a wait of 1 ms would.
TEST(EventQueue, TimeOutZeroSeesAKeyStillInTheWindowsQueue)
{
    for (bool remove : { false, true }) {
        HeadlessFixture fixture;
        qelEvent event;
        qelGetEvent(event, QEL_ALL_EVENTS, 0); // makes the pool
        platform::WindowParams params { "t", 64, 48, false };
        platform::WindowHandle window = fixture.system->window().create(
            params, [](platform::WindowHandle, uint32_t id, uint64_t wParam, int64_t) -> int64_t {
                if (id == platform::WM_KEYDOWN)
                    qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 9, int32_t(wParam)));
                return 0;
            });
        fixture.system->pump().post(window, platform::WM_KEYDOWN, 'A', 0);
        uint32_t start = qelClockNow();
        if (remove)
            qelGetEvent(event, QEL_KEY_DOWN_EVENT, 0);
        else
            qelPeekEvent(event, QEL_KEY_DOWN_EVENT, 0);
        EXPECT_EQ(event.type, QEL_KEY_DOWN_EVENT) << remove;
        EXPECT_EQ(event.key, 'A') << remove;
        EXPECT_EQ(qelClockNow(), start) << remove;
        EXPECT_EQ(drain().size(), remove ? 0u : 1u);
    }
}

// More keys than the pool holds come while a loop follows a press until its release (it takes
// the release, and leaves the keys for the main loop): the release still reaches the loop, and
// every key the main loop, in its order, as they came. So do keys beyond the pool that a look with
// no time to wait passes on (a long task looking for a key that stops it).
TEST(EventQueue, WhatTheWindowPostsBeyondAFullPoolIsKeptInItsOrder)
{
    for (bool looked : { false, true }) {
        HeadlessFixture fixture;
        fixture.setting("EventLimit", "4");
        qelEvent event;
        qelGetEvent(event, QEL_ALL_EVENTS, 0); // makes the pool
        platform::WindowParams params { "t", 64, 48, false };
        platform::WindowHandle window = fixture.system->window().create(
            params, [](platform::WindowHandle, uint32_t id, uint64_t wParam, int64_t) -> int64_t {
                if (id == platform::WM_KEYDOWN)
                    qelPostWindowEvent(eventOf(QEL_KEY_DOWN_EVENT, 0, int32_t(wParam)));
                else if (id == platform::WM_LBUTTONUP)
                    qelPostWindowEvent(eventOf(QEL_MOUSE_UP_EVENT));
                return 0;
            });
        platform::Pump& pump = fixture.system->pump();
        for (char key : std::string("ABCDEFGHIJ"))
            pump.post(window, platform::WM_KEYDOWN, uint64_t(key), 0);
        pump.post(window, platform::WM_LBUTTONUP, 0, 0);
        pump.post(window, platform::WM_KEYDOWN, 'K', 0);
        if (looked) {
            qelPeekEvent(event, QEL_KEY_DOWN_EVENT, 0);
            EXPECT_EQ(event.key, 'A');
        }
        qelGetEvent(event, QEL_DRAG_EVENT | QEL_MOUSE_UP_EVENT, 1000);
        EXPECT_EQ(event.type, QEL_MOUSE_UP_EVENT) << looked;
        std::string taken;
        while (true) {
            qelGetEvent(event, QEL_ALL_EVENTS, 0);
            if (event.type == 0)
                break;
            taken += char(event.key);
        }
        EXPECT_EQ(taken, "ABCDEFGHIJK") << looked;
        // The pool itself still refuses what the program posts beyond it.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT)), 1);
        EXPECT_EQ(qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT)), 0);
    }
}

TEST(EventQueue, PeekCopiesAndLeavesTheQueuedEventWhole)
{
    HeadlessFixture fixture;
    qelEvent down = eventOf(QEL_MOUSE_DOWN_EVENT, 5, 2);
    down.a = qelListOf({ 1, 2 });
    down.b = "window";
    qelPostEvent(down);

    qelEvent peeked;
    qelPeekEvent(peeked, QEL_MOUSE_DOWN_EVENT, 100);
    EXPECT_EQ(peeked.type, QEL_MOUSE_DOWN_EVENT);
    EXPECT_EQ(peeked.key, 2);
    EXPECT_EQ(peeked.a, down.a);

    qelEvent taken;
    qelGetEvent(taken, QEL_MOUSE_DOWN_EVENT, 0);
    EXPECT_EQ(taken.type, QEL_MOUSE_DOWN_EVENT);
    EXPECT_EQ(taken.a, down.a);
    EXPECT_EQ(taken.b, "window");
}

TEST(EventQueue, TimeOutsPassOnTheClockAlsoAcrossItsWrap)
{
    for (uint32_t start : { 1000u, 0xFFFFFFFFu - 100u }) {
        HeadlessFixture fixture(start);
        qelEvent event;
        qelGetEvent(event, QEL_ALL_EVENTS, 0); // makes the pool
        qelGetEvent(event, QEL_KEY_DOWN_EVENT, 500);
        EXPECT_EQ(event.type, 0);
        EXPECT_EQ(uint32_t(event.time) - start, 500u) << start;

        // With a movie open the wait blocks in the platform's wait instead of polling.
        qelSetMediaHooks([] { return true; }, nullptr);
        openTickWindow(fixture);
        uint32_t before = qelClockNow();
        qelGetEvent(event, QEL_KEY_DOWN_EVENT, 300);
        EXPECT_EQ(event.type, 0);
        EXPECT_GE(qelClockNow() - before, 300u) << start;
        EXPECT_LT(qelClockNow() - before, 310u) << start;
    }
}

TEST(EventQueue, FrameworkTimerTicksEvery250MillisecondsAcrossTheWrap)
{
    for (uint32_t start : { 1000u, 0xFFFFFFFFu - 600u }) {
        HeadlessFixture fixture(start);
        openTickWindow(fixture);
        drain(); // makes the pool
        qelStartTimer(250);
        EXPECT_EQ(qelTimerId(), 1);
        uint32_t previous = qelClockNow();
        for (int i = 0; i < 6; ++i) {
            qelEvent tick;
            qelGetEvent(tick, QEL_TICK_EVENT, 2000);
            ASSERT_EQ(tick.type, QEL_TICK_EVENT);
            EXPECT_EQ(uint32_t(tick.time) - previous, 250u) << start << " tick " << i;
            previous = uint32_t(tick.time);
        }
        qelStopTimer();
        EXPECT_EQ(qelTimerId(), 0);
        qelEvent none;
        qelGetEvent(none, QEL_TICK_EVENT, 1000);
        EXPECT_EQ(none.type, 0);
    }
}

// A period of 0 or less does not stop the timer for good: it keeps ticking at the shortest period.
TEST(EventQueue, ATimerOfPeriodZeroOrLessTicksAtTheShortestPeriod)
{
    for (int32_t period : { 0, -5 }) {
        HeadlessFixture fixture;
        openTickWindow(fixture);
        drain(); // makes the pool
        qelStartTimer(period);
        EXPECT_EQ(qelTimerId(), 1) << period;
        EXPECT_EQ(qelTimerPeriod(), 10) << period;
        qelEvent tick;
        qelGetEvent(tick, QEL_TICK_EVENT, 1000);
        EXPECT_EQ(tick.type, QEL_TICK_EVENT) << period;
        qelStopTimer();
    }
}

TEST(EventQueue, TicksPostedBeforeTheLoopRunsArriveAsOneWithTheLaterTime)
{
    HeadlessFixture fixture;
    openTickWindow(fixture);
    qelStartTimer(250);
    // Nothing takes events for a second: the platform keeps at most one timer message, and the
    // queue at most one tick.
    qelWait(1000);
    qelPostEvent(eventOf(QEL_TICK_EVENT, 123456));
    EXPECT_EQ(drain(), (Taken { { QEL_TICK_EVENT, 123456 } }));
}

// A quit on a full pool flushes nothing: a release queued before it still reaches the loop that
// follows its press, and the quit comes after it; a second quit merges with the first.
TEST(EventQueue, QuitOnAFullPoolComesBehindTheQueuedEvents)
{
    HeadlessFixture fixture;
    fixture.setting("EventLimit", 2);
    qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 1));
    qelPostEvent(eventOf(QEL_MOUSE_UP_EVENT, 2));
    qelPostQuit();
    qelPostQuit();
    Taken taken = drain();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0], (std::pair { QEL_KEY_DOWN_EVENT, 1 }));
    EXPECT_EQ(taken[1], (std::pair { QEL_MOUSE_UP_EVENT, 2 }));
    EXPECT_EQ(taken[2].first, QEL_QUIT_EVENT);
}

// What the window posts beyond a pool of 2 while nothing is taken: 10,000 events are kept (the
// largest pool), events numbered by their time from 1 (1 and 2 in the pool, 3 the oldest kept).
// At that bound only what repeats goes, wherever it is (a move a later pointer event supersedes,
// the window system's auto-repeat of a held key); any other input is refused when it comes, the
// newest, a key with the beep of a refused key and a press or key with its release, so that what
// stays of what was typed is its start without a gap, a letter typed twice included. A release,
// a quit or a re-post is never lost: it goes in behind the kept events.
TEST(EventQueue, AtTheKeptBoundTypedKeysAreRefusedAtTheEndAndOnlyRepeatsAreShed)
{
    constexpr int32_t full = 10002;
    constexpr int32_t later = 20000;
    auto oneLetter = [](int32_t) { return eventOf(QEL_KEY_DOWN_EVENT, 0, 'a'); };
    auto inTurn = [](int32_t time) { return eventOf(QEL_KEY_DOWN_EVENT, 0, 'a' + time % 10); };
    // Letters as a hand types them, each press with its release; one in seven typed twice.
    auto strokes = [](int32_t time) {
        int32_t stroke = (time - 1) / 2;
        int32_t letter = 'a' + (stroke - stroke / 7) % 26;
        return eventOf(time % 2 ? QEL_KEY_DOWN_EVENT : QEL_KEY_UP_EVENT, 0, letter);
    };
    auto window = [](int32_t type, int32_t time, int32_t key = 0, bool autoRepeat = false) {
        return [=] { qelPostWindowEvent(eventOf(type, time, key), autoRepeat); };
    };
    auto both = [](std::function<void()> first, std::function<void()> second) {
        return [=] {
            first();
            second();
        };
    };
    auto all = [](std::vector<std::function<void()>> posts) {
        return [=] {
            for (const auto& post : posts)
                post();
        };
    };
    struct Case {
        const char* name;
        std::function<qelEvent(int32_t)> filler; // the event of that time
        std::function<void()> then;
        std::vector<int32_t> lost; // times
        std::pair<int32_t, int32_t> last; // a time of 0: any
        size_t posted = 1; // by `then`
        size_t beeps = 0;
        int32_t filled = full; // events of the filler
        std::vector<int32_t> autoRepeated = {}; // times of the filler posted as auto-repeats
    };
    const Case cases[] = {
        { "a release after one letter over and over", oneLetter, window(QEL_MOUSE_UP_EVENT, later), {},
            { QEL_MOUSE_UP_EVENT, later } },
        { "a release after letters in turn", inTurn, window(QEL_MOUSE_UP_EVENT, later), {},
            { QEL_MOUSE_UP_EVENT, later } },
        { "a release after strokes of one key (its press, character and release)",
            [](int32_t time) {
                return time % 3 == 2 ? eventOf(QEL_KEY_UP_EVENT, 0, 'A')
                                     : eventOf(QEL_KEY_DOWN_EVENT, 0, time % 3 == 0 ? 'A' : 'a');
            },
            window(QEL_MOUSE_UP_EVENT, later), {}, { QEL_MOUSE_UP_EVENT, later } },
        { "a letter after one letter over and over", oneLetter, window(QEL_KEY_DOWN_EVENT, later, 'b'), { later },
            { QEL_KEY_DOWN_EVENT, full }, 1, 1 },
        { "a letter after letters in turn", inTurn, window(QEL_KEY_DOWN_EVENT, later, 'z'), { later },
            { QEL_KEY_DOWN_EVENT, full }, 1, 1 },
        { "a letter after letters typed, some twice", strokes, window(QEL_KEY_DOWN_EVENT, later, 'z'), { later },
            { QEL_KEY_UP_EVENT, full }, 1, 1 },
        { "letters typed, some twice, after letters typed: each refused press takes its release", strokes,
            all({ window(QEL_KEY_DOWN_EVENT, later, 'q'), window(QEL_KEY_UP_EVENT, later + 1, 'q'),
                window(QEL_KEY_DOWN_EVENT, later + 2, 'q'), window(QEL_KEY_UP_EVENT, later + 3, 'q'),
                window(QEL_KEY_DOWN_EVENT, later + 4, 'r'), window(QEL_KEY_UP_EVENT, later + 5, 'r') }),
            { later, later + 1, later + 2, later + 3, later + 4, later + 5 }, { QEL_KEY_UP_EVENT, full }, 6, 3 },
        { "a letter after a wheel turned notch by notch", [](int32_t) { return eventOf(QEL_WHEEL_EVENT, 0, 120); },
            window(QEL_KEY_DOWN_EVENT, later, 'z'), { later }, { QEL_WHEEL_EVENT, full }, 1, 1 },
        { "a press and its release after letters in turn", inTurn,
            both(window(QEL_MOUSE_DOWN_EVENT, later), window(QEL_MOUSE_UP_EVENT, later + 1)), { later, later + 1 },
            { QEL_KEY_DOWN_EVENT, full }, 2 },
        { "a letter after a move that a wheel turn supersedes",
            [&](int32_t time) {
                return time == 3 ? eventOf(QEL_MOUSE_MOVE_EVENT) : time == 4 ? eventOf(QEL_WHEEL_EVENT) : inTurn(time);
            },
            window(QEL_KEY_DOWN_EVENT, later, 'z'), { 3 }, { QEL_KEY_DOWN_EVENT, later } },
        { "a letter after the auto-repeat of a held key", inTurn, window(QEL_KEY_DOWN_EVENT, later, 'z'), { 5 },
            { QEL_KEY_DOWN_EVENT, later }, 1, 0, full, { 5 } },
        { "a held key that took the last place, its auto-repeat refused and its release kept, then a key "
          "refused with its release",
            inTurn,
            all({ window(QEL_KEY_DOWN_EVENT, later, 'y'), window(QEL_KEY_DOWN_EVENT, later + 1, 'y', true),
                window(QEL_KEY_UP_EVENT, later + 2, 'y'), window(QEL_KEY_DOWN_EVENT, later + 3, 'z'),
                window(QEL_KEY_UP_EVENT, later + 4, 'z') }),
            { later + 1, later + 3, later + 4 }, { QEL_KEY_UP_EVENT, later + 2 }, 5, 2, full - 1 },
        { "a quit after letters in turn", inTurn, [] { qelPostQuit(); }, {}, { QEL_QUIT_EVENT, 0 } },
        { "a key put back after letters in turn", inTurn,
            [&] { qelRepostEvent(eventOf(QEL_KEY_DOWN_EVENT, later, 'z')); }, {}, { QEL_KEY_DOWN_EVENT, later } },
        { "a program's post after letters in turn", inTurn,
            [&] { EXPECT_EQ(qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, later, 'z')), 1); }, {},
            { QEL_KEY_DOWN_EVENT, later } },
        { "a quit after a press kept with its release",
            [&](int32_t time) {
                return time == 3 ? eventOf(QEL_MOUSE_DOWN_EVENT)
                    : time == 4  ? eventOf(QEL_MOUSE_UP_EVENT)
                                 : inTurn(time);
            },
            [] { qelPostQuit(); }, {}, { QEL_QUIT_EVENT, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessFixture fixture;
        fixture.setting("EventLimit", 2);
        for (int32_t time = 1; time <= c.filled; ++time) {
            qelEvent event = c.filler(time);
            event.time = time;
            qelPostWindowEvent(
                event, std::find(c.autoRepeated.begin(), c.autoRepeated.end(), time) != c.autoRepeated.end());
        }
        c.then();
        Taken taken = drain();
        // Nothing was taken in between: what is missing is what was shed or refused.
        EXPECT_EQ(taken.size(), size_t(c.filled) + c.posted - c.lost.size());
        for (int32_t time : c.lost) {
            EXPECT_TRUE(std::none_of(taken.begin(), taken.end(), [time](auto t) { return t.second == time; })) << time;
        }
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.back().first, c.last.first);
        if (c.last.second) {
            EXPECT_EQ(taken.back().second, c.last.second);
        }
        // Those that stayed came in their order.
        EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end() - 1, [](auto a, auto b) { return a.second < b.second; }));
        EXPECT_EQ(fixture.headless->beeps().size(), c.beeps);
    }
}

TEST(EventQueue, WaitSpendsItsTimeWithoutTakingEvents)
{
    HeadlessFixture fixture;
    qelPostEvent(eventOf(QEL_KEY_DOWN_EVENT, 1));
    uint32_t start = qelClockNow();
    qelWait(700);
    EXPECT_EQ(qelClockNow() - start, 700u);
    EXPECT_EQ(drain(), (Taken { { QEL_KEY_DOWN_EVENT, 1 } }));
}

} // namespace
