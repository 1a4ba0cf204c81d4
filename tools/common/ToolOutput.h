#pragma once

// How every command-line tool writes the files it is told to write: whole, through one writer
// (platform/sys/OutputFile.h), so that in every tool a failed write leaves no empty or partial
// file and keeps the file that was there, a device or a pipe is written into and never replaced,
// and a failure is told as "<path>: <reason>" ("out.png: no space left on device").

#include "platform/sys/TemporaryFiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes the bytes as the whole output at `path`: true, or false with `error` set to the message.
bool qelToolTryWriteOutput(const std::string& path, std::string_view bytes, std::string& error);

// As qelToolTryWriteOutput; when the output cannot be written, the message goes to stderr and the
// tool ends with status 1 (qelToolFail).
void qelToolWriteOutput(const std::string& path, std::string_view bytes);
void qelToolWriteOutput(const std::string& path, const std::vector<uint8_t>& bytes);

// A file in the process's private scratch folder (platform/sys/TemporaryFiles.h) for a library
// that writes to a path of its own (the index builder, the movie writer); the tool then hands its
// bytes to the one writer. It is removed when it goes, and with the folder when the tool ends
// (an error's exit, an end signal). Threads may each have their own.
class ToolScratchFile {
public:
    // `name` ends the file's name, so that a library that chooses by the extension sees it.
    explicit ToolScratchFile(const std::string& name);
    ~ToolScratchFile();
    ToolScratchFile(const ToolScratchFile&) = delete;
    ToolScratchFile& operator=(const ToolScratchFile&) = delete;

    const std::string& path() const { return m_path; }
    // Writes the scratch file's bytes as the output: true, or false with `error` set to the
    // message (qelToolTryWriteOutput).
    bool tryWriteTo(const std::string& output, std::string& error) const;
    // As tryWriteTo; a failure ends the tool with status 1 (qelToolFail).
    void writeTo(const std::string& output) const;

private:
    std::string m_path;
    // Removed should an end signal end the tool.
    platform::TemporaryFile m_pending;
};
