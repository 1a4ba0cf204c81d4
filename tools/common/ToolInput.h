#pragma once

// How every command-line tool reads the files it is given: whole, through one helper, so that a
// folder, a missing or unreadable file, or one too large is refused with the same message
// ("<path>: is a directory") and status 1 in every tool, and a huge file, a pipe or a device costs
// at most the bound, never the memory of reading it first.

#include "framework/runtime/Value.h"

#include <cstddef>
#include <optional>
#include <string>

// Why: the largest file any tool takes is a picture or a text of the almanac, a few megabytes at
// most; 64 MiB leaves wide room for others and keeps a mistaken device or pipe well inside the
// memory of a small machine.
constexpr size_t qelToolInputLimit = size_t(64) << 20;

// The bytes of the file at `path`, or nothing with `error` set to the message to print.
std::optional<std::string> qelToolTryReadInput(
    const std::string& path, std::string& error, size_t limit = qelToolInputLimit);

// The bytes of the file at `path`; when it cannot be had, the message goes to stderr and the tool
// ends with status 1 (qelToolFail).
std::string qelToolReadInput(const std::string& path, size_t limit = qelToolInputLimit);

// What to tell of a file that a library (the movie decoder, the record library) opens itself and
// could not read: "<path>: <reason>" as the input reader tells a missing file or a folder,
// "<path>: empty", or "<path>: damaged: <the library's words>" (qelToolDamageReport).
std::string qelToolInputProblem(const std::string& path, const std::string& libraryReason);

// A path the tool was given (on its command line: the system's bytes) as the file name value the
// framework opens (an index, an archive): the bytes kept as the system names them
// (platform/sys/SystemPath.h), so that the framework opens the very file the tool's own reads and
// writes reach, whatever the path's length and bytes.
qelValue qelToolPathValue(const std::string& path);

// The first value of a source written in the text notation (`text`, cp1252, read from `path`).
// A source that does not read is no damaged file but a mistake in it: nil, with `error` set to
// "<path>:<line>: <the reader's message>", the line where reading stopped.
qelValue qelToolReadSource(const std::string& path, const std::string& text, std::string& error);
