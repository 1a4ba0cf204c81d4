#pragma once

// Where the program's own files and the user's files live.

#include <string>

namespace platform {

// The folder that holds the running program file, without a trailing separator.
std::string programFolder();

// The environment variable that names the user folder, NAME_USER_DIR after the program's name
// (tests give every run its own).
std::string userFolderVariable();

// The folder for the user's files: the folder named by NAME_USER_DIR when it is set and not
// empty; else $XDG_DATA_HOME/NAME, or ~/.local/share/NAME without XDG_DATA_HOME, NAME being the
// program's name (ProgramName.h); ~ is $HOME, or the user's home in the password database when
// HOME is unset or empty. Never the program's or the content's folder: those may be
// read-only, shared, or deleted with a build. No trailing separator. Only named here, never
// created: a run that saves nothing (a --help, a --version) leaves no folder behind.
std::string userFolder();

// Creates the user folder, and the folders above it, when missing, before a file is written into
// it. True when the folder is there.
bool makeUserFolder();

} // namespace platform
