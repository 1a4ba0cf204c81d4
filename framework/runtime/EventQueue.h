#pragma once

// The event queue: one per process, a fixed pool of "EventLimit" nodes (50 by default, brought
// into [2, 10000]) made on first use and never grown. The window procedure and a few framework
// operations post events (what the window posts while the pool is full is kept beyond it, in
// order: qelPostWindowEvent); the main loop and every nested loop take them out, filtered by a
// mask of event bits. When nothing queued matches, taking an event pumps the platform's
// messages, whose window procedure posts new events.
//
// The kept events are bounded too (10,000, the largest pool). At the bound the queue sheds only
// input that repeats (a timer tick, a move or drag that a later pointer event supersedes, a key's
// auto-repeat, as the window system flags it) and otherwise refuses new input of the kinds that
// come in bulk, the newest (a typed key or character, with the beep of a refused key; a press,
// a move, a wheel turn; a refused press or key takes its release with it): a key typed is never
// shed, so what is kept of what was typed is its start, without a gap. A release (of a button or
// of a key kept), a quit, a command or notice of the window's and whatever the program posts are
// never shed: they go in behind the kept events even at the bound.
//
// Mouse moves, drags and timer ticks replace the first queued event of their own kind instead of
// piling up (the replaced event keeps its place), and so does a quit while a quit is queued.
//
// Times are milliseconds of the platform clock, which wraps every 49.7 days: deadlines are
// compared by the signed difference, never by order of the raw numbers.

#include "framework/runtime/Event.h"

#include <cstdint>

namespace platform {
struct Message;
}

// 1 when the event is queued, merged or kept behind the events the window posted beyond the pool
// (while any is kept), 0 when the pool is exhausted and nothing is kept (the event is lost).
int32_t qelPostEvent(const qelEvent& event);
// Puts back an event that a loop took and leaves for another (a key that closes a menu, for the
// form): as qelPostEvent, but never refused: kept behind the queue, and never shed, when the pool
// is full (the take that freed a node gave it to the oldest kept event).
void qelRepostEvent(const qelEvent& event);
// Posts an event of the window's (the window procedure's translation of the user's input, a
// timer, a command, a media notice) as qelPostEvent does, but one that the full pool refuses is kept, after every
// queued event, instead of lost, as the window system keeps its messages until they are taken:
// a loop that takes only some kinds of events (a press followed until its release) and leaves
// the others for the main loop, while more come than the pool holds, still gets the release, and
// the main loop everything else, in order. `autoRepeat`: the event is a key the window system sent
// again while it is held, which the kept events' bound may shed.
void qelPostWindowEvent(const qelEvent& event, bool autoRepeat = false);
// Posts the quit event as qelRepostEvent does (merged with a quit queued): never refused, and
// nothing queued before it is flushed, so a pending release still reaches its loop.
void qelPostQuit();
// Moves the first queued event whose type has a bit in the mask into `event`, waiting up to
// `timeoutMs` (negative: for ever) while pumping platform messages; the empty event (type 0, time
// now) when the time-out passes, and at once when none is queued once the system asked the program
// to end (the quit flag QEL_QUIT_BY_SYSTEM): every loop, whatever it waits for, then ends. The
// first call makes the pool and returns the empty event.
void qelGetEvent(qelEvent& event, int32_t mask, int32_t timeoutMs);
// Like qelGetEvent, but the matching event stays queued as it is; `event` receives a copy. It
// neither makes the pool nor counts as user input for the inactivity limit.
void qelPeekEvent(qelEvent& event, int32_t mask, int32_t timeoutMs);
// Removes every queued event whose type has a bit in the mask (-1: all).
void qelFlushEvents(int32_t mask);
// Spends `ms` milliseconds dispatching platform messages without taking framework events; less
// once the system asked the program to end.
void qelWait(int32_t ms);
// Starts (or restarts) the framework timer, id 1 on the main window, with that period; each
// expiry becomes a timer-tick event. qelStopTimer stops it.
void qelStartTimer(int32_t ms);
void qelStopTimer();
// The framework timer's id: 1 while it runs, 0 when stopped.
int32_t qelTimerId();
// The period the framework timer was last started with.
int32_t qelTimerPeriod();
// Releases every queued event's values and frees the pool; the next use makes a new one.
void qelFreeEventQueue();
// One platform message: 1 when one was taken, -1 when the time-out (positive) passed first, 0 for
// the quit message. Waits for ever when the time-out is 0 or negative.
int32_t qelWaitMessage(platform::Message& message, int32_t timeoutMs);

// The platform clock in milliseconds (0 without a window layer).
uint32_t qelClockNow();

// The media layers' part in waiting: whether a movie is open (the queue then blocks in the
// platform's wait), and the poll that notices ended sounds, run between messages; it answers
// true while something plays that needs polling (waits are then cut into short slices).
// The movie layer fills the first and the sound layer the second, each its own, so the order in
// which they are installed does not matter; each setter answers the hook it replaces.
// qelSetMediaHooks sets both at once (tests).
using qelMovieOpenHook = bool (*)();
using qelMediaPollHook = bool (*)();
qelMovieOpenHook qelSetMovieOpenHook(qelMovieOpenHook movieOpen);
qelMediaPollHook qelSetSoundPollHook(qelMediaPollHook mediaPoll);
void qelSetMediaHooks(qelMovieOpenHook movieOpen, qelMediaPollHook mediaPoll);

// The node count of the pool (0 before it is made).
int32_t qelEventPoolSize();
