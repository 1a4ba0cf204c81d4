#pragma once

// How the command-line tools end on errors. A framework error (reported through qelError, its text
// in cp1252) prints its message on stderr as UTF-8, after the file it is about when it names one,
// and ends the tool with status 1; so does a failure of the tool's own (its text already UTF-8, as
// file names are). Wrong arguments print the usage on standard error and end with status 2; the
// help asked for prints it on standard output with status 0. All end through the one exit
// of every program, platform::exitProgram (platform/sys/ProgramExit.h).

#include <string>

// Installs the framework's error and fatal hooks. `cleanUp`, when given, runs before every exit
// with status 1 (a tool that was writing a file removes it).
void qelToolInstallErrorHooks(void (*cleanUp)() = nullptr);

[[noreturn]] void qelToolFail(const std::string& message);
[[noreturn]] void qelToolUsage(const char* usage);
// Asked for with --help (or -h): the usage on standard output, status 0 (through exitProgram, so a
// standard output that takes nothing is status 1 with a message).
[[noreturn]] void qelToolHelp(const char* usage);
// Whether the tool's arguments ask for the help: its first one is --help or -h.
bool qelToolHelpAsked(int argc, char** argv);

// What a tool prints of a file found damaged: "<path>: damaged: <reason>" (UTF-8). A framework
// error reported while a qelFileErrorScope lives (runtime/Error.h: a value file that does not
// decode, a picture whose header does not hold) is printed so, naming qelErrorFile().
std::string qelToolDamageReport(const std::string& path, const std::string& reason);
