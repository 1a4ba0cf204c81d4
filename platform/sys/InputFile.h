#pragma once

// The whole of an input file that a command-line tool or a build step is given, of any kind: a
// regular file, a pipe or a device (/dev/stdin, a process substitution). The caller's bound is
// kept before the memory is spent: a regular file's size is checked before a byte is read, and
// any other input is read in pieces up to one byte past the bound, so a huge file, or an endless
// device such as /dev/zero, is refused at once and costs at most the bound.

#include <cstddef>
#include <string>

namespace platform {

// NameTooLong: the path, or one of its names, is longer than the system takes. Ended: the program
// was asked to end (EndSignals.h) while the input, a pipe or a device, had not given all its bytes.
enum class InputError { None, NotFound, IsDirectory, AccessDenied, TooLarge, NameTooLong, IO, Ended };

// Fills `bytes` with the input at `path` and answers None, or answers why it cannot (bytes is
// then empty). A directory is never opened for reading.
InputError readInputFile(const std::string& path, size_t limit, std::string& bytes);

// What the error means, in English, lower case, as a tool prints it after the file's name
// ("is a directory").
const char* inputErrorText(InputError error);

} // namespace platform
