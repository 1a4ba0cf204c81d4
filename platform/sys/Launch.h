#pragma once

// Starting other programs: the desktop's preferred program for a file or a web address (the
// browser for addresses and HTML pages), or a named program with its arguments. Programs are
// started with an argument vector, never through a shell, so a name with blanks, quotes or
// semicolons reaches them as one argument. A launch does not wait for the started program: a
// second process in between is reaped at once, and the program itself is left to the system.
// Neither the started program nor a process that watches it holds any descriptor of the caller's
// (its files and their locks, its sockets, its display connection) beyond the standard input,
// output and error: a program that outlives the caller keeps nothing of it in use. The started
// program gets every signal as the caller found it at its start (ignored, or at its default),
// whatever the caller ignores or catches since.
// A named program is reported as started only once it is really running (a missing or
// non-executable program is a failure).
//
// Recording replaces launching: tests and scripted runs must never start a browser. While
// recording, each launch is kept in memory and, when a record file was named, appended to it as
// one line: "open <target>" for the desktop's program, "start" and each argument in double
// quotes (a quote or a backslash inside escaped with a backslash) for a named program. Recorded
// launches answer success unless a test asks for failures. The variable QEL_DESKTOP_OPENS, set
// to "no-program" or "failed" when recording begins, makes the desktop's opener answer so: a
// program run headless by a test then meets a desktop without a browser.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the desktop's opener made of a target.
enum class DesktopOpen {
    // It took the target: it ended well, or still runs with it once watched (it shows the target
    // itself, or waits on the program it started).
    Opened,
    // There is no program to show the target: the opener is not there, or it says so (its
    // status 3, "a required tool could not be found").
    NoProgram,
    // It refused the target otherwise: the file is not there, the action failed (status 4).
    Failed,
};

// The desktop opener's verdict on a target, which may come some seconds after the launch: the
// opener is watched by a process of its own, so that the program goes on meanwhile; the watcher
// holds no descriptor of the program's but the pipe of its verdict.
class DesktopOpening {
public:
    // A verdict known at once.
    explicit DesktopOpening(DesktopOpen known);
    // A verdict to come as one byte, the opener's status, from the watcher's pipe, which this
    // owns.
    explicit DesktopOpening(int verdictPipe);
    DesktopOpening(DesktopOpening&& other) noexcept;
    DesktopOpening& operator=(DesktopOpening&& other) noexcept;
    DesktopOpening(const DesktopOpening&) = delete;
    DesktopOpening& operator=(const DesktopOpening&) = delete;
    ~DesktopOpening();

    // The verdict once it has come, without waiting; nothing while the opener is watched still.
    std::optional<DesktopOpen> verdict();

private:
    int m_pipe = -1;
    std::optional<DesktopOpen> m_verdict;
};

// Hands the target to the desktop's opener and returns at once; the opener is watched apart, for
// a bounded time, for its verdict. What is known at once is answered at once: while recording,
// the target is recorded and the answer is as asked; an opener that cannot be started means no
// program; an empty target fails. A file named relative to the current folder is handed over
// (and recorded) with its absolute path, since the program that shows it may run elsewhere.
DesktopOpening openDesktop(const std::string& target);
// Hands the target to the desktop's opener and watches it briefly: true unless it could not be
// started or refused the target at once (an opener that ends at once with a failure, as it does
// for a file that is not there or that no program takes). While recording, true when the
// desktop's opener answers Opened. An empty target is refused.
bool openWithDesktop(const std::string& target);

// The target as the opener gets it: a relative file name made absolute against the current
// folder; an absolute name or an address with a scheme ("http:", "file:") as it is.
std::string absoluteTarget(const std::string& target);

// The file address of a local file: "file://", the path made absolute against the current folder
// with "." and ".." steps taken out, then "#" and the fragment when one is given. Every byte of
// the path and the fragment other than a letter, a digit, "-", ".", "_", "~" and the path's "/"
// is percent-encoded, so blanks, "#", "?", "%" and the UTF-8 bytes of accented letters reach the
// browser as part of the name. An empty path gives an empty address.
std::string fileAddress(const std::string& path, const std::string& fragment = {});

// Starts arguments[0] (a path, or a name looked for in PATH) with the arguments, in the folder
// when one is given. True once the program runs (or, while recording, recorded); an empty name,
// a program that cannot be run or a folder that cannot be entered is a failure.
bool startProgram(const std::vector<std::string>& arguments, const std::string& folder = {});

// Runs arguments[0] (a path, or a name looked for in PATH) with the arguments and waits for its
// end: true when it ran and exited with status 0. For the build tools, which run a program as a
// step of their own; never recorded, unlike the launches below.
bool runToEnd(const std::vector<std::string>& arguments);

// The browser the user named for every program to use: the first entry of $BROWSER (entries are
// separated by ":"), up to its first blank. Empty when none is named.
std::string preferredBrowser();

// Launches are recorded from now on: into memory, and appended to the file when one is named.
// Every launch answers success again (the desktop's opener as QEL_DESKTOP_OPENS says, when set).
void recordLaunches(const std::string& recordFile = {});
void stopRecordingLaunches();
bool recordingLaunches();
// What recorded launches answer from now on, for tests of the callers' fallbacks: false makes
// the desktop's opener, or named programs, fail (they are still recorded).
void answerRecordedLaunches(bool desktopOpens, bool programsStart);
// What the desktop's opener answers from now on while recording, each way it can end.
void answerRecordedDesktopOpens(DesktopOpen answer);
// The desktop opener's targets recorded since recording began.
std::vector<std::string> recordedLaunches();
// The named programs' argument vectors recorded since recording began.
std::vector<std::vector<std::string>> recordedPrograms();

} // namespace platform
