#pragma once

// The program's start-up: the one place that names the program, reads its options, chooses the
// window back end and installs every layer's services (the hook table), before handing the
// run to the framework's entry routine. The program and the tools over the framework start here.
//
// Options (anywhere on the command line; the one word the program takes forms the application's
// command line):
//   --headless           the headless window back end (virtual clock, nothing shown)
//   --script FILE        the input script of a headless run
//   --screens DIR        where the script's `shot` lines write their pictures, and each message
//                        box its own (box-1.png...), with the lists of sounds, launches and
//                        clipboard writes; without it a headless run writes nothing
//   --disk DIR           the content folder: the program folder and the source disk of the run
//   --version            the program's name and version
//   -h, --help           the usage text, and where the content would be found
// Any other word is refused (the program's name and the word, then its usage, on standard error;
// exit status 2), and so is an option without its value, a script without --headless, and
// --headless without a script.

#include "framework/runtime/ProgramEntry.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Backend;
}

struct velarimOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string script;
    std::string screens; // empty: the run writes no pictures or lists
    std::string disk;
    std::vector<std::string> words;
};

// A program that starts here, as it names itself towards the system (the user folder, the
// environment variables, the single-instance socket) and in its messages, and as its usage shows
// it: "Usage: NAME SYNOPSIS", the lines of `about`, then the options: its own (those it takes off
// the command line before the start-up reads it) and the start-up's.
struct velarimProgram {
    const char* name;
    const char* synopsis;
    const char* about; // lines saying what the program does; may be empty
    const char* ownOptions; // lines "  --word          what it does"; may be empty
    const char* word; // the one word it takes besides the options (any letter case); null: none
};
// The almanac: "velarim [options] [Agenda]".
extern const velarimProgram velarimAlmanac;

// Gives the program its name towards the system.
void velarimNameProgram(const velarimProgram& program = velarimAlmanac);

// Reads the options; false, after a message on standard error, when they are wrong.
bool velarimParseOptions(
    int argc, char** argv, velarimOptions& options, const velarimProgram& program = velarimAlmanac);

// The window back end the options ask for: SDL, or headless with its script and its pictures'
// folder. Null, after a message on standard error, when it cannot start: no display it can use,
// a script that cannot be read, a screens folder that is not there, `--script -` without a
// standard input.
std::unique_ptr<platform::Backend> velarimMakeBackend(const velarimOptions& options);

// Every layer's services and value makers, installed into the hooks of the layers below it: every
// row of the hook table (HookTable.h). A value tool installs the table's value rows alone
// (velarimInstallDisplayValues).
void velarimInstallServices();

// Runs the framework's entry with the options (the services already installed): the disk folder
// becomes the program folder and the source disk, and the back end is built after the
// single-instance check. Returns the exit status.
int velarimRun(const velarimOptions& options, const qelAppHooks& hooks);

// Whether the start-up finds the content folder and checks it before the run (the program: see
// ContentFolder.h), or runs on the folder --disk gives, if any (the tools over the framework).
enum class velarimContent { Found, AsGiven };

// The exit statuses of a start refused: a wrong command line, no display to open a window on,
// a content folder that cannot carry the start.
constexpr int velarimUsageExitStatus = 2;
constexpr int velarimNoDisplayExitStatus = 2;
constexpr int velarimContentExitStatus = 2;

// The whole start-up, top to bottom: name, options, content folder, services, run. Returns the
// exit status. From its first instruction a signal to end (SIGTERM, SIGINT, SIGHUP) is the
// program's quit: one that comes before the run ends the start with status 0 (a content
// folder's box closes first, and keeps its status).
int velarimStart(int argc, char** argv, const qelAppHooks& hooks, velarimContent content = velarimContent::AsGiven,
    const velarimProgram& program = velarimAlmanac);
