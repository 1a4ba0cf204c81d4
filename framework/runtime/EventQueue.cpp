#include "framework/runtime/EventQueue.h"

#include "framework/runtime/Environment.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Settings.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

namespace {

struct Node {
    Node* next = nullptr;
    Node* previous = nullptr;
    qelEvent event;
};

struct Queue {
    int32_t capacity = 0;
    Node* nodes = nullptr;
    Node* head = nullptr;
    Node* tail = nullptr;
    Node* freeList = nullptr;
};

Queue queue;
// An event that came while the pool was full: whether it must never be shed (a release, a key's
// release, a quit, a command or a notice of the window's, and whatever the program itself posts,
// a key a loop put back for the form) and whether the window system sent it again while its key
// is held (its auto-repeat, which says nothing the first press did not).
struct Kept {
    qelEvent event;
    bool lasting = false;
    bool autoRepeat = false;
};
// The events that came while the pool was full, oldest first, after every queued one: each
// enters the pool as a node frees up (so the list holds events only while the pool is full), and
// the takes see them in their place.
std::deque<Kept> kept;
// Why a bound: a program that takes no events while input keeps coming must not fill memory;
// this many is the largest queue the "EventLimit" setting may ask for. At the bound only what
// repeats is shed, wherever it is (a tick, a move or drag a later pointer event supersedes, a
// key's auto-repeat); any other input (what is typed, a press, a wheel turn) is refused when it
// comes, the newest, as a full keyboard buffer refuses a key: what is kept is what was done,
// from its start and without a gap.
constexpr size_t kept_limit = 10000;
// Why a second bound: lasting events go in beyond the first, and they are few (a release for
// each press or key kept, one quit, a program's re-posts as it takes events), but a program that
// posts in a loop and never takes must not fill memory either; beyond this many even they are
// refused.
constexpr size_t kept_hard_limit = 2 * kept_limit;
// A press refused at the bound: its release is refused too, so that no loop sees a release
// without its press.
bool pressRefused = false;
// The key whose press was refused at the bound (0: none): its release is refused too.
int32_t refusedKey = 0;
// The sound of a refused key, as a field gives it for a character it does not take.
constexpr uint32_t refused_key_beep = 0xFFFFFFFF;
int32_t timerId = 0;
int32_t timerPeriod = 0;
uint32_t lastInputTime = 0;
bool inactivityFired = false;
// Milliseconds without input after which an inactivity event is returned; -1 keeps it off, and
// nothing in the system turns it on.
constexpr int32_t inactivityLimit = -1;

qelMovieOpenHook movieOpenHook = nullptr;
qelMediaPollHook mediaPollHook = nullptr;

constexpr int32_t framework_timer = 1;
constexpr int32_t receive_timer = 23;
// While a sound plays, waits are cut into slices this long so that its end is noticed.
constexpr int32_t media_poll_slice = 10;
// While the desktop's verdict on a file is awaited, waits are cut into slices this long so that
// it is told soon after it comes; the user does not see a tenth of a second, and the looks
// stay few.
constexpr int32_t verdict_look_slice = 100;

// The wait's limit (negative: none) cut to the slice.
int32_t cutToSlice(int32_t limit, int32_t slice)
{
    return limit < 0 ? slice : std::min(limit, slice);
}

platform::Pump* pump()
{
    platform::WindowSystem* system = qelWindowSystem();
    return system ? &system->pump() : nullptr;
}

platform::WindowHandle mainWindow()
{
    platform::WindowSystem* system = qelWindowSystem();
    return system ? system->window().handle() : 0;
}

void makePool()
{
    // A pool of 0 would drop the start event and stop the program; a huge one would exhaust
    // memory: the setting is brought into a sane range.
    queue.capacity = qelGetIntSettingInRange("EventLimit", 50, 2, 10000);
    queue.nodes = new Node[size_t(queue.capacity)];
    for (int32_t i = queue.capacity - 1; i >= 0; --i) {
        queue.nodes[i].next = queue.freeList;
        queue.freeList = &queue.nodes[i];
    }
}

// Puts the event at the queue's end in a free node; false when none is free.
bool append(const qelEvent& event)
{
    Node* node = queue.freeList;
    if (!node)
        return false;
    queue.freeList = node->next;
    node->event = event;
    node->next = nullptr;
    node->previous = queue.tail;
    (queue.tail ? queue.tail->next : queue.head) = node;
    queue.tail = node;
    return true;
}

// Takes the node out of the queue; the oldest event kept outside the pool takes its place at the
// end.
void unlink(Node* node)
{
    (node->previous ? node->previous->next : queue.head) = node->next;
    (node->next ? node->next->previous : queue.tail) = node->previous;
    node->next = queue.freeList;
    node->previous = nullptr;
    queue.freeList = node;
    if (!kept.empty() && append(kept.front().event))
        kept.pop_front();
}

Node* firstMatching(int32_t mask)
{
    for (Node* node = queue.head; node; node = node->next) {
        if (node->event.type & mask)
            return node;
    }
    return nullptr;
}

// The first event kept outside the pool whose type has a bit in the mask: a loop that takes only
// some kinds finds the one it waits for behind those it leaves.
std::deque<Kept>::iterator firstKeptMatching(int32_t mask)
{
    return std::find_if(kept.begin(), kept.end(), [mask](const Kept& k) { return (k.event.type & mask) != 0; });
}

constexpr int32_t pointer_events
    = QEL_MOUSE_MOVE_EVENT | QEL_MOUSE_DOWN_EVENT | QEL_DRAG_EVENT | QEL_MOUSE_UP_EVENT | QEL_WHEEL_EVENT;

// The kinds of the user's input that come in bulk, and the timer's ticks: what the bound may
// refuse. A key's release is not among them: it goes with its press.
bool mayBeRefused(int32_t type)
{
    return (type
               & (QEL_KEY_DOWN_EVENT | QEL_MOUSE_DOWN_EVENT | QEL_MOUSE_MOVE_EVENT | QEL_DRAG_EVENT | QEL_WHEEL_EVENT
                   | QEL_TICK_EVENT))
        != 0;
}

// Whether the kept event at `at` repeats what another says, so that shedding it loses nothing
// the user did: a tick (the next tells the same), a move or drag followed by a later pointer
// event, a key's auto-repeat. A key typed again, even the same as the one before it, is not a
// repeat: it is a letter of what was typed.
bool repeats(size_t at)
{
    const Kept& k = kept[at];
    if (k.lasting)
        return false;
    if (k.autoRepeat)
        return true;
    int32_t type = k.event.type;
    if (type == QEL_TICK_EVENT)
        return true;
    if (type == QEL_MOUSE_MOVE_EVENT || type == QEL_DRAG_EVENT) {
        return std::any_of(kept.begin() + std::ptrdiff_t(at) + 1, kept.end(),
            [](const Kept& later) { return (later.event.type & pointer_events) != 0; });
    }
    return false;
}

// Refuses the newest input at the bound: a key with the beep of a refused key, and a press or a
// key pressed (not its auto-repeat) with its release still to come.
void refuse(const qelEvent& event, bool autoRepeat)
{
    if (event.type == QEL_MOUSE_DOWN_EVENT) {
        pressRefused = true;
    } else if (event.type == QEL_KEY_DOWN_EVENT) {
        if (!autoRepeat)
            refusedKey = event.key;
        qelMessageBeep(refused_key_beep);
    }
}

// Keeps the event after every queued and kept one, shedding or refusing at the bound as
// kept_limit says; whether it was kept.
bool keep(const qelEvent& event, bool lasting, bool autoRepeat = false)
{
    if (kept.size() >= kept_limit) {
        size_t at = 0;
        while (at < kept.size() && !repeats(at))
            ++at;
        if (at < kept.size()) {
            kept.erase(kept.begin() + std::ptrdiff_t(at));
        } else if (!lasting) {
            refuse(event, autoRepeat);
            return false;
        } else if (kept.size() >= kept_hard_limit) {
            return false;
        }
    }
    kept.push_back({ event, lasting, autoRepeat });
    return true;
}

bool coalesces(int32_t type)
{
    return type == QEL_MOUSE_MOVE_EVENT || type == QEL_TICK_EVENT || type == QEL_DRAG_EVENT || type == QEL_QUIT_EVENT;
}

// The keyboard messages (key down to dead character) and the mouse messages (move to the wheel)
// are the user's input.
bool isInputMessage(uint32_t id)
{
    return (id >= platform::WM_KEYDOWN && id <= platform::WM_SYSDEADCHAR)
        || (id >= platform::WM_MOUSEMOVE && id <= platform::WM_MOUSEWHEEL);
}

// Dispatches one platform message taken from the pump. With `countInput`, keyboard and mouse
// messages restart the inactivity count.
void dispatchTaken(const platform::Message& message, bool countInput)
{
    platform::Pump* p = pump();
    if (countInput && inactivityLimit >= 0 && isInputMessage(message.id)) {
        inactivityFired = false;
        lastInputTime = p->now();
    }
    p->dispatch(message);
}

// Takes one platform message and dispatches it. When there is none, runs the media poll and
// sleeps until a message arrives, the deadline passes or the next poll is due, instead of
// spinning on the processor. With `countInput`, keyboard and mouse messages restart the
// inactivity count.
void pumpOnce(std::optional<uint32_t> deadline, bool countInput)
{
    platform::Pump* p = pump();
    platform::Message message;
    bool verdictsAwaited = qelDesktopVerdictsAwaited();
    if (movieOpenHook && movieOpenHook()) {
        int32_t left = deadline ? std::max<int32_t>(int32_t(*deadline - p->now()), 1) : -1;
        if (verdictsAwaited)
            left = cutToSlice(left, verdict_look_slice);
        if (qelWaitMessage(message, left) == 1)
            p->dispatch(message);
        return;
    }
    bool got = p->peek(message, true);
    if (!got) {
        Node* lastQueued = queue.tail;
        bool polling = mediaPollHook && mediaPollHook();
        // The poll may have posted a media notice: the caller looks at it before any wait.
        if (queue.tail != lastQueued)
            return;
        int32_t limit = deadline ? std::max<int32_t>(int32_t(*deadline - p->now()), 0) : -1;
        if (verdictsAwaited)
            limit = cutToSlice(limit, verdict_look_slice);
        if (polling)
            limit = cutToSlice(limit, media_poll_slice);
        got = p->wait(message, limit) >= 0 && message.id != platform::WM_QUIT;
        if (!got)
            return;
    }
    dispatchTaken(message, countInput);
}

// Dispatches the platform messages that are already waiting, without waiting for more, so that a
// look for input with no time left still sees what the user did. The bound keeps a procedure that
// posts a message for every message it handles from holding the caller forever.
void pumpWaiting(bool countInput)
{
    constexpr int max_waiting_messages = 256;
    platform::Pump* p = pump();
    platform::Message message;
    for (int i = 0; i < max_waiting_messages && p->peek(message, true); ++i)
        dispatchTaken(message, countInput);
}

// The loop shared by get and peek.
void takeEvent(qelEvent& event, int32_t mask, int32_t timeoutMs, bool remove)
{
    // A mapped file whose pages went while no reading of it was in progress (a sound played
    // from its map) is told here, at the loop's next turn.
    qelTellMissingMappedPages();
    uint32_t now = qelClockNow();
    std::optional<uint32_t> deadline;
    if (timeoutMs >= 0)
        deadline = now + uint32_t(timeoutMs);
    if (remove) {
        if (lastInputTime == 0)
            lastInputTime = now;
        if (inactivityLimit >= 0 && !inactivityFired && uint32_t(now - lastInputTime) >= uint32_t(inactivityLimit)) {
            inactivityFired = true;
            event = qelNullEvent(int32_t(now));
            event.type = QEL_INACTIVITY_EVENT;
            return;
        }
    }
    if (!queue.nodes) {
        if (remove)
            makePool();
        event = qelNullEvent(int32_t(now));
        return;
    }
    std::optional<uint32_t> reachedAt;
    while (true) {
        if (Node* node = firstMatching(mask)) {
            if (remove) {
                event = std::move(node->event);
                node->event = qelEvent {};
                unlink(node);
            } else {
                event = node->event;
            }
            return;
        }
        if (auto at = firstKeptMatching(mask); at != kept.end()) {
            event = at->event;
            if (remove)
                kept.erase(at);
            return;
        }
        if (reachedAt) {
            event = qelNullEvent(int32_t(*reachedAt));
            return;
        }
        now = qelClockNow();
        // Once the system asked the program to end, nothing waits for what may never come: a
        // loop that waits for anything but the quit (a press followed until its release, a menu,
        // a dialog's own loop) gets the empty event at once, as when no window layer can deliver
        // input any more, and ends on its way out to the main loop, which takes the quit.
        if (qelQuitFlag() == QEL_QUIT_BY_SYSTEM) {
            event = qelNullEvent(int32_t(now));
            return;
        }
        if (deadline && platform::timeReached(now, *deadline)) {
            // Before giving up, pass on once what already waits in the window's queue: a look for
            // input with a time-out of 0 must see a key that is pressed.
            reachedAt = now;
            if (pump())
                pumpWaiting(remove);
            continue;
        }
        if (!pump()) {
            // No platform messages can come: nothing will ever be posted.
            event = qelNullEvent(int32_t(now));
            return;
        }
        // A verdict of the desktop that came meanwhile (a help page that no program could show)
        // is told before the wait; the telling may show a box, which takes events of its own,
        // so the queue is looked at again after it.
        if (qelTellDesktopVerdicts())
            continue;
        pumpOnce(deadline, remove);
    }
}

} // namespace

qelEvent qelNullEvent(int32_t time)
{
    qelEvent event;
    event.time = time;
    return event;
}

uint32_t qelClockNow()
{
    platform::WindowSystem* system = qelWindowSystem();
    return system ? system->now() : 0;
}

namespace {

// Puts the event in the place of the first queued one of its kind, for the kinds that replace
// (the pool's and then those kept outside it); false when none is queued.
bool replaceQueued(const qelEvent& event)
{
    if (!coalesces(event.type))
        return false;
    for (Node* node = queue.head; node; node = node->next) {
        if (node->event.type == event.type) {
            node->event = event;
            return true;
        }
    }
    for (Kept& queued : kept) {
        if (queued.event.type == event.type) {
            queued.event = event;
            return true;
        }
    }
    return false;
}

} // namespace

int32_t qelPostEvent(const qelEvent& event)
{
    if (!queue.nodes)
        makePool();
    if (replaceQueued(event))
        return 1;
    // Behind the kept events, never ahead of them (the pool is full while any is kept).
    if (!kept.empty()) {
        keep(event, true);
        return 1;
    }
    return append(event) ? 1 : 0;
}

void qelRepostEvent(const qelEvent& event)
{
    if (!qelPostEvent(event))
        keep(event, true);
}

void qelPostWindowEvent(const qelEvent& event, bool autoRepeat)
{
    if (event.type == QEL_MOUSE_UP_EVENT && std::exchange(pressRefused, false))
        return;
    if (event.type == QEL_KEY_UP_EVENT && refusedKey && event.key == refusedKey) {
        refusedKey = 0;
        return;
    }
    if (!queue.nodes)
        makePool();
    if (replaceQueued(event))
        return;
    bool taken = (kept.empty() && append(event)) || keep(event, !mayBeRefused(event.type), autoRepeat);
    // A key pressed and taken starts a stroke of its own: no refused key's release is awaited.
    if (taken && event.type == QEL_KEY_DOWN_EVENT && !autoRepeat)
        refusedKey = 0;
}

void qelPostQuit()
{
    qelEvent quit = qelNullEvent(int32_t(qelClockNow()));
    quit.type = QEL_QUIT_EVENT;
    qelRepostEvent(quit);
}

void qelGetEvent(qelEvent& event, int32_t mask, int32_t timeoutMs)
{
    takeEvent(event, mask, timeoutMs, true);
}

void qelPeekEvent(qelEvent& event, int32_t mask, int32_t timeoutMs)
{
    takeEvent(event, mask, timeoutMs, false);
}

void qelFlushEvents(int32_t mask)
{
    std::erase_if(kept, [mask](const Kept& k) { return (k.event.type & mask) != 0; });
    Node* node = queue.head;
    while (node) {
        Node* next = node->next;
        if (node->event.type & mask) {
            node->event = qelEvent {};
            unlink(node);
        }
        node = next;
    }
}

void qelWait(int32_t ms)
{
    platform::Pump* p = pump();
    if (!p)
        return;
    uint32_t deadline = p->now() + uint32_t(std::max(ms, 0));
    // The system's request to end cuts the wait short (a fade's or a transition's pace).
    while (!platform::timeReached(p->now(), deadline) && qelQuitFlag() != QEL_QUIT_BY_SYSTEM)
        pumpOnce(deadline, false);
}

void qelStartTimer(int32_t ms)
{
    // The window system's shortest period: a period of 0 or less runs at that pace, as a platform
    // timer asked for less does, rather than leaving the caller waiting for a tick that never comes.
    constexpr int32_t min_timer_period = 10;
    ms = std::max(ms, min_timer_period);
    if (timerId)
        qelStopTimer();
    platform::Pump* p = pump();
    if (p && p->setTimer(mainWindow(), framework_timer, uint32_t(ms))) {
        timerId = framework_timer;
        timerPeriod = ms;
    }
}

void qelStopTimer()
{
    platform::Pump* p = pump();
    if (p && p->killTimer(mainWindow(), framework_timer))
        timerId = 0;
    else if (!p)
        timerId = 0;
}

int32_t qelTimerId()
{
    return timerId;
}

int32_t qelTimerPeriod()
{
    return timerPeriod;
}

void qelFreeEventQueue()
{
    delete[] queue.nodes;
    queue = Queue {};
    kept.clear();
    pressRefused = false;
    refusedKey = 0;
    lastInputTime = 0;
    inactivityFired = false;
}

int32_t qelWaitMessage(platform::Message& message, int32_t timeoutMs)
{
    platform::Pump* p = pump();
    if (!p)
        return 0;
    if (p->peek(message, true))
        return message.id == platform::WM_QUIT ? 0 : 1;
    if (timeoutMs > 0) {
        platform::WindowHandle window = mainWindow();
        if (!p->setTimer(window, receive_timer, uint32_t(timeoutMs), true))
            return 0;
        int32_t result = p->wait(message, -1);
        if (result == 1 && message.id == platform::WM_TIMER && message.window == window
            && message.wParam == uint64_t(receive_timer))
            result = -1;
        p->killTimer(window, receive_timer);
        return result;
    }
    return p->wait(message, -1);
}

qelMovieOpenHook qelSetMovieOpenHook(qelMovieOpenHook movieOpen)
{
    return std::exchange(movieOpenHook, movieOpen);
}

qelMediaPollHook qelSetSoundPollHook(qelMediaPollHook mediaPoll)
{
    return std::exchange(mediaPollHook, mediaPoll);
}

void qelSetMediaHooks(qelMovieOpenHook movieOpen, qelMediaPollHook mediaPoll)
{
    qelSetMovieOpenHook(movieOpen);
    qelSetSoundPollHook(mediaPoll);
}

int32_t qelEventPoolSize()
{
    return queue.capacity;
}
