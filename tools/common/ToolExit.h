#pragma once

// How every command-line tool ends: its main function ends through qelToolExit, and so do the
// exits of its errors and of wrong arguments (ToolErrors.h). What the tool wrote to standard output
// and standard error must have reached them: a failed write or close of either (a full file
// system, /dev/full) is an error, told on standard error as "standard output: no space left on
// device", and a tool that had succeeded ends with status 1 (one that had failed keeps its own
// status). A pipe whose reader went away is left as the system has it: SIGPIPE ends the tool as it
// ends any program, and where the signal is ignored, a reader that stopped reading is no failure.

[[noreturn]] void qelToolExit(int status);
