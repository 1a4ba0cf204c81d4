#pragma once

// The whole of an output file that a command-line tool or a build step writes, through one
// writer, so that every tool keeps the same promises about the file it is told to write:
//
// - A regular file (or a name not yet taken) is written under a temporary name in its folder and
//   takes its name only once every byte is written: a failed write (a full file system) leaves no
//   empty or partial file, and the file that was there before stays as it was.
// - A character device or a pipe named by a path (/dev/null, a FIFO) is written into; it is never
//   replaced by a regular file. A pipe that no process reads is refused at once rather than
//   waited on.
// - A folder, a block device or a socket is refused.
// - A symbolic link is followed: the file it names is replaced (or made, when it is missing), the
//   link stays.
// - A name of one of the process's own descriptors (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N, or a link to one) is written through that descriptor as the process
//   inherited it: at its offset, appending when it appends. Nothing is renamed over it.
//
// The replacement itself is replaceFile, the one way any part of the system replaces a file.

#include <string>
#include <string_view>

namespace platform {

enum class OutputError {
    None,
    NoFolder,
    IsDirectory,
    NotAFile,
    AccessDenied,
    ReadOnly,
    NoSpace,
    TooLarge,
    NoReader,
    NotOpen,
    NameTooLong,
    // Not a failure to write: the new bytes have taken the name, but the folder could not be
    // synced, so a power cut now may still bring back the old file (or none). Only replaceFile
    // answers it; outputWritten tells it from the failures.
    NotSynced,
    // Any other failure the system reports; its text names the system's reason.
    IO
};

// Writes `bytes` as the whole content of the output at `path`, and answers None or why it could
// not. A regular file is replaced as replaceFile does, without the syncs: a tool's output is a
// build product, made again after a crash.
OutputError writeOutputFile(const std::string& path, std::string_view bytes);

// Replaces the regular file at `path` (or makes it) with `bytes`, so that at every moment the name
// holds either the old bytes whole or the new ones whole, and once the call has answered None a
// power cut brings back neither the old file nor no file: the bytes go to a new temporary in the
// file's folder (made as mkstemp makes one), are synced, take the name by a rename, and the folder
// is synced. The temporary's name is the file's followed by ".XXXXXX.tmp", the file's part
// shortened where the folder's limit on a name's length would not take it whole; it is made and
// renamed relative to the folder, so a file whose path the system takes gets one whatever the
// length of the temporary's own path. The file's permissions (the
// set-user-ID and set-group-ID bits among them) and owner, where allowed, stay; a new file has
// those the process's umask leaves. A symbolic link is followed and kept. A folder, a device, a
// pipe or a descriptor's name is refused (NotAFile, IsDirectory). On a failure the old file stands
// and no temporary is left, nor when an end signal cuts the call short
// (platform/sys/TemporaryFiles.h). NotSynced is no failure: the new bytes hold the name, only the
// folder's sync after the rename failed.
OutputError replaceFile(const std::string& path, std::string_view bytes);

// Makes the regular file at `path` with `bytes` as replaceFile does, but only where no file has
// the name: when one has it, or takes it meanwhile (another process's), nothing is written and
// `existed` is set. A writer that must not replace what another wrote starts a file so, and
// merges into the one it finds under its lock (platform/sys/FileHold.h).
OutputError createFile(const std::string& path, std::string_view bytes, bool& existed);

// Whether the answer of a writer means that the new bytes hold the name: None, or NotSynced.
bool outputWritten(OutputError error);

// Whether the folder of `path` (its link followed) takes a new file now, as replaceFile needs:
// a temporary is made there and removed.
OutputError checkReplaceable(const std::string& path);

// The name of the file that `name` (a file name, no folder) is a replacement's temporary for
// ("PREFS.DAT" for "PREFS.DAT.k3Xq9Z.tmp"; the part kept of a name shortened to fit its folder),
// empty when it is none: what a program that finds one its own run left (a power cut) may
// remove.
std::string replacementTarget(const std::string& name);

// What the system's error code (errno after a failed write or close) means to a writer.
OutputError outputErrorOf(int systemCode);

// What the error means, in English, lower case, as a tool prints it after the file's name
// ("no space left on device"). IO is told with the system's reason for the last such failure
// on the calling thread ("cannot be written (input/output error)"); its text stays valid until
// the thread's next call.
const char* outputErrorText(OutputError error);

// What the error means to the program's reader, in Portuguese (cp1252), lower case, as a message
// box puts it after the file's name ("não há espaço no disco").
const char* outputErrorReason(OutputError error);

} // namespace platform
