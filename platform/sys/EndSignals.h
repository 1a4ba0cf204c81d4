#pragma once

// The system's requests to end the program: SIGTERM (the session ends, `kill`), SIGINT (Ctrl+C in
// the terminal) and SIGHUP (the terminal or the session gone). While an EndSignals object lives,
// such a signal no longer ends the process on the spot: it is remembered (endRequested), and
// the program ends in its own time, saving what its quit saves. The handler only stores the
// signal and writes a byte to a pipe; a thread of the first object's reads the pipe and calls
// `wake`, so that a wait of the window layer ends at once (the handler itself may call nothing
// that takes a lock).
//
// Objects nest: the first one installs the handlers and the watcher, and puts the previous
// handlers back when it goes, forgetting the request; one made while another lives only changes
// whom the signal wakes (its own `wake`, until it goes: then the one made before it again) and
// keeps the request made so far. So the program takes the signals from its first instruction on,
// and its window layer, made later, is woken once it is there. A process that ends through exit()
// while an object lives (from within a run) has the watcher stopped first, and the signals still
// taken, so it ends with its own status.
//
// The first object also has SIGXFSZ ignored, for the rest of the process's life: a write past the
// file-size limit (`ulimit -f`) then fails (EFBIG) as a full disk does, and the program tells it
// as a failed save, or its exit as a failed write, instead of ending on the spot in the middle of
// it.
//
// A child process that shows something for the program (the window library shows the system's
// message box from a process of its own and waits for it) is part of the program under the same
// rule when it is made through runForkingCall.

#include <functional>

namespace platform {

class EndSignals {
public:
    // Installs the handlers (the first object). `wake` runs on the watcher's thread after each
    // signal while this object is the last one made; an empty one wakes nothing.
    explicit EndSignals(std::function<void()> wake);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    std::function<void()> m_wake;
    // The object made before this one, whose wake comes back when this one goes; null for the first.
    EndSignals* m_outer = nullptr;
};

// The signal that asked for the end since the handlers were installed (the first one), or 0.
// Safe on any thread.
int endRequested();

// Whether an EndSignals object lives: a request to end (a signal, requestEnd) is then the
// program's to carry out in its own time. Main thread only.
bool endRequestsTaken();

// Asks for the end as the signal would, from within the program: for the loss of something the
// program cannot go on without (the display gone is the session's hang-up, SIGHUP). The first
// request stays. Safe on any thread and in a signal handler.
void requestEnd(int signal);

// Waits until the descriptor has something to read (bytes, its end, an error its read then tells),
// or until the end is asked for (a signal, requestEnd): false then, at once, also when it was
// asked before the call. Without a living EndSignals object the wait is the descriptor's alone.
// For input that may never come (a pipe or a FIFO no one writes, a terminal). Safe on any thread.
bool waitForInputOrEnd(int fd);

// Waits until the descriptor takes output (room in a pipe, or a fault its write then tells: the
// reader gone), or until the end is asked for while it takes none: false then. Unlike input,
// output that the descriptor takes at once is written after the end too: only a wait is cut short.
// For output to a reader that may stop reading (a driver that reads none of a fed run's answers).
// Without a living EndSignals object the wait is the descriptor's alone. Safe on any thread.
bool waitForOutputOrEnd(int fd);

// Runs `call`, which makes a child process on this thread and waits for it (the window library's
// system message box), with that child under the program's end rule: an end signal to the
// program, or its requestEnd, ends the child at once (its wait returns, and the call with it:
// the caller then sees endRequested); an end signal to the child asks the program to end as
// well; the child ends when the program's process does, however it ends; and a child made once
// the end was asked for ends at its start. One such call at a time.
void runForkingCall(const std::function<void()>& call);

} // namespace platform
