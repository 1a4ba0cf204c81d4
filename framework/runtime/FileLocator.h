#pragma once

// Where content files are: an installed copy, folders named in the settings, or the source
// disk. qelLocateFile turns a name and an extension into the path to open:
//   1. the file name is name + "." + the lower-case extension (or the name as it is, with its
//      own extension, when none is given);
//   2. the setting keyed by the lower-case extension ("etn", "dat", "idx"...) names the folder,
//      or several separated by ";" (the first holding the file wins at once; with none, the
//      last); without that setting the media folder is used;
//   3. on a full install ("FullInstall" present) a file missing there is taken from the source
//      disk: "SourceDisk" joined with the media folder and the file name;
//   4. a file still missing is announced in a box when "TraceFileOpens" is true.
// The path is returned even when no file is there; the caller's open then fails.
// Names are matched ignoring case, as the platform's file layer resolves them.

#include "framework/runtime/Value.h"

#include <cstdint>
#include <optional>
#include <string>

qelValue qelLocateFile(const qelValue& name, const qelValue& extension);
// 1 when both "FullInstall" and "SourceDisk" are present (whatever their values), else 0.
int32_t qelIsFullInstall();

// Typed reads of a table's, control's or form's properties.
// The stored value when the object holds the key, else the default.
qelValue qelGetOr(const qelValue& object, const qelValue& key, const qelValue& defaultValue);
// The stored int when the key holds an int; the default otherwise (a string "5" too).
int32_t qelGetIntProperty(const qelValue& object, const qelValue& key, int32_t defaultValue);
int32_t qelReadIntProperty(const qelValue& object, const qelValue& key, int32_t defaultValue);
// The truth of the stored boolean when the key holds a boolean; the default otherwise.
int32_t qelGetBoolProperty(const qelValue& object, const qelValue& key, int32_t defaultValue);
// A new empty int list (growth 100 %).
qelValue qelNewIntList(int32_t capacity);

// True when a file exists at the path (a string value), its name matched ignoring case.
bool qelLocatedFileExists(const qelValue& path);
// What the desktop made of a file it was asked to show.
enum class qelDesktopOpen {
    // The desktop's program for it was started (or the launch recorded, as tests and scripted
    // runs do).
    Opened,
    // The desktop has no program to show it (no browser for a page).
    NoProgram,
    // It could not be shown otherwise.
    Failed,
};

// Who is told the desktop's verdict on a file when it comes later than the asking: the verdict
// and the file's path (a string value).
using qelDesktopVerdictTold = void (*)(qelDesktopOpen verdict, const qelValue& path);

// Opens the file at the path (a string value, its name matched ignoring case) with the
// desktop's program for it (the browser for HTML pages), handing it the file's absolute address
// ("file:///..."), with "#" and the fragment when one is given (a place in a page). Returns at
// once: with the verdict when it is known then (a recorded launch, an opener that could not be
// started, no path), else with nothing, and `told` gets the verdict when it comes, at a turn of
// the event loop (qelTellDesktopVerdicts). While the verdict on the same file at the same
// fragment is still to come (or has come and is still to be told, unless it says the file was
// opened), nothing is started and nothing is answered: the one verdict is told once, to whom the
// first asking named. Another fragment of the file is opened, and its verdict told, apart.
std::optional<qelDesktopOpen> qelOpenWithDesktop(
    const qelValue& path, const std::string& fragment, qelDesktopVerdictTold told);
// Tells those who wait for a desktop's verdict the verdicts that have come (each once, and
// forgotten before it is told, so that a box shown meanwhile may run the event loop); answers
// whether it told any. The event loop calls it before it waits. Verdicts are told only at the
// main loop's turn: while an event is being handled (qelHandlingEvent: a dialog or the quit's
// question up, whose keys a box would take) they wait, and once the program is ending (its quit
// flag set) they are forgotten untold.
bool qelTellDesktopVerdicts();
// Whether some of those verdicts are still to come (the event loop then looks often).
bool qelDesktopVerdictsAwaited();
