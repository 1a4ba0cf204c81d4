#pragma once

// How every program of the project (the almanac and each command-line tool) starts and ends at
// the system's level.
//
// Its start: a program started with standard input, output or error closed ("<&-", ">&-") would
// see the first file or pipe it opens take that number, and then read its own pipe as its input
// or write its output into a file of its own. Before anything else of the program runs (its static
// objects included), each of the three that the caller closed is opened on /dev/null, read only:
// as input it reads as empty, and a write to it fails as on the closed descriptor (EBADF). Every
// program that ends through exitProgram has this, as it links this file.
//
// Its end: exitProgram is the one exit, from main's end and from wherever a program ends early
// (a tool's error, a headless run that cannot go on). What the program wrote to standard output
// and standard error must have reached them: a failed write or close of either (a full file
// system, /dev/full, a descriptor the caller closed) is an error, told on standard error as
// "standard output: no space left on device", and a program that had succeeded ends with status 1
// (one that had failed keeps its own status). A pipe whose reader went away is left as the system
// has it: SIGPIPE ends the program as it ends any, and where the signal is ignored, a reader that
// stopped reading is no failure. The process then ends through std::exit.

namespace platform {

// Whether the caller started the program with a standard input (false: it had closed it, and
// the program reads /dev/null there).
bool standardInputGiven();

[[noreturn]] void exitProgram(int status);

} // namespace platform
