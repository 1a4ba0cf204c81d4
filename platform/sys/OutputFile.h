#pragma once

// The whole of an output file that a command-line tool or a build step writes, through one
// writer, so that every tool keeps the same promises about the file it is told to write:
//
// - A regular file (or a name not yet taken) is written under a temporary name in its folder and
//   takes its name only once every byte is written: a failed write (a full file system) leaves no
//   empty or partial file, and the file that was there before stays as it was.
// - A character device or a pipe (/dev/stdout, /dev/null, a FIFO) is written into; it is never
//   replaced by a regular file. A pipe that no process reads is refused at once rather than
//   waited on.
// - A folder, a block device or a socket is refused.
// - A symbolic link is followed: the file it names is replaced, the link stays.

#include <string>
#include <string_view>

namespace platform {

enum class OutputError { None, NoFolder, IsDirectory, NotAFile, AccessDenied, ReadOnly, NoSpace, TooLarge, NoReader, IO };

// Writes `bytes` as the whole content of the output at `path`, and answers None or why it could
// not.
OutputError writeOutputFile(const std::string& path, std::string_view bytes);

// What the error means, in English, lower case, as a tool prints it after the file's name
// ("no space left on device").
const char* outputErrorText(OutputError error);

} // namespace platform
