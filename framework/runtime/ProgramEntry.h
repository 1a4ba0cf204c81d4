#pragma once

// The program's entry routine and the process-wide services that come with it: the application's
// four hooks, the title as a value, the program folder (ProgramFolder.h), message boxes captioned with the title,
// debugger output, and the local time.
//
// The entry, in order: installs the fatal and the error hooks; takes the signals that end a
// program (SIGTERM, SIGINT, SIGHUP) as the system's request to end, a quit that asks nothing
// (EndSignals.h); takes the title from the application; refuses a second copy (one copy per user
// folder and title: a later copy asks the running one to raise its window and returns 0 without
// reading settings or opening a window; a running copy still starting, before its window layer
// exists, is asked again until it knows; a running copy without a window, or one that does not
// answer, is taken over: see SingleInstance.h); starts the window layer on the back end it is
// given, whose waits a signal to end wakes from then on; decides the program folder
// (ProgramFolder.h); joins the command line's words with blanks and splits them again at every
// blank into a list of strings; lets the application create, make current and run its application
// object; forgets the title and the program folder; deletes the current environment; returns 0,
// or the back end's own status (Backend::endStatus: a headless run that its script could not take
// further, 3).
// A signal to end that comes before the application runs returns 0 at the next of those steps,
// without running it: nothing is there to save yet.
//
// The entry knows no command-line options: the program's start-up reads them, chooses the
// window back end and hands the entry what it needs in a qelEntryParams.

#include "framework/runtime/ProgramFolder.h"
#include "framework/runtime/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Backend;
class WindowSystem;
}

struct qelAppHooks {
    qelValue (*appVersion)() = nullptr; // "1.0"
    qelValue (*appTitle)() = nullptr; // "Velarim 98"
    qelValue (*appShortName)() = nullptr; // "VL98"
    // Creates the application object, makes it current and runs it; returns when the run ends.
    void (*CreateApplication)(const qelValue& commandLine) = nullptr;
};

// What the start-up hands the entry routine.
struct qelEntryParams {
    // The program folder (UTF-8, where the settings files and the content are), which is then
    // also the source disk; empty: the folder of the program file.
    std::string programFolder;
    // The words of the command line that are not the start-up's options.
    std::vector<std::string> words;
    // Builds the window back end; called after the single-instance check, so a second copy
    // opens no display. Null (or a null answer): no back end can start.
    std::function<std::unique_ptr<platform::Backend>()> makeBackend;
    // Whether the run takes part in the one-copy-per-user-folder rule; a run that shows no
    // window (headless: tests, tours) does not.
    bool singleCopy = true;
};

// The exit status of a run that no window back end can carry (no display, an unreadable script).
constexpr int qelNoBackendExitStatus = 2;

// The entry routine. Returns the process's exit status: 0, qelNoBackendExitStatus when no
// window back end can start, or the back end's end status when it has one.
int qelMain(const qelEntryParams& params, const qelAppHooks& hooks);

// The hooks the entry was given (null before it runs and after it returns).
const qelAppHooks* qelApplicationHooks();

// A copy of the application title (nil when unset).
qelValue qelAppTitle();

// The window layer of the process (null outside a run). Tests install their own.
platform::WindowSystem* qelWindowSystem();
void qelSetWindowSystem(platform::WindowSystem* system);

// A box with the text, captioned with the application title: OK only, or OK and Cancel. The
// confirm box answers 1 for OK, 0 for Cancel or a box closed without a choice. Without a window
// layer the text goes to the debugger output and the answer is 0.
void qelMessageBox(const qelValue& text);
// An OK box that tells the user of something the program did on its own and asks nothing (a
// damaged file set aside): shown as qelMessageBox shows its box, with a warning icon; a scripted
// headless run takes it as read without a scripted answer.
void qelNoticeBox(const qelValue& text);
int32_t qelConfirmBox(const qelValue& text);

// Writes a text (cp1252) to the debugger output, which is standard error.
void qelDebugOutput(const qelValue& text);

// The calendar time in seconds since 1970-01-01 00:00 UTC, negative before it. 64 bits: a 32-bit
// count would wrap in January 2038 and could not reach back before December 1901, and the agenda
// opens on any day of 1900 to 2199.
int64_t qelCurrentTime();
// A new table (9, 100, 75) of the local time: "Seconds", "Minutes", "Hours", "Day" (1-31), "Month"
// (0-11), "Year" (full), "Day of Week" (0-6, Sunday 0), "Day of Year" (0-365), and "Daylight Savings
// Time": true, false, or nil when the conversion does not know.
qelValue qelDateTime(int64_t time);

// The hooks the entry installs: the error hook writes the message to the debugger output, shows
// it in a box captioned "ERROR" and answers 1 (an error about a file, qelFileError, is told in
// Portuguese instead, in a box captioned with the title that names the file and the content
// folder, with the message as its last line; standard error names the file too); the fatal hook
// saves what a quit saves (qelEnvironmentBase::saveForEnd) and deletes the current environment
// (once, even when it is called again while doing so), writes "\n[Exiting abnormally...]\n" and
// ends the process with status 255 (-1).
int qelEntryErrorHook(const qelValue& message);
[[noreturn]] void qelEntryFatalHook(int code);
