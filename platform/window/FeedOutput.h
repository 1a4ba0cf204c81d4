#pragma once

// What a fed run answers its driver (HeadlessBackend::setScriptFeed): the lines are gathered and
// written whole when the run is about to wait for the driver's next line. The driver may stop
// reading at any moment, and the run must still end as the system asks:
// - a write that must wait (the pipe full) waits for the stream to take the bytes or for the end
//   to be asked (EndSignals.h), whichever comes first, so a signal ends a run whose reader lets
//   the pipe fill; the bytes go a pipe's atomic size at a time, which a pipe that polls writable
//   takes without blocking;
// - a reader gone (the pipe's other end closed) is a failed write (EPIPE), not the end of the
//   process by SIGPIPE: the run is told, and ends through its own end, saving what it saves.
// While the run is fed, this is the only writer of the stream: it writes to its descriptor
// directly, past the stream's buffer. A stream without a descriptor (one in memory) is written
// through its buffer and flushed.

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class FeedOutput {
public:
    enum class Outcome {
        Written,
        // The end was asked for while the stream took nothing; what was gathered is dropped.
        EndAsked,
        // A write failed (failureCode says why); nothing is written from then on.
        Failed,
    };

    void setStream(std::FILE* stream) { m_stream = stream; }
    bool hasStream() const { return m_stream != nullptr; }
    void append(std::string_view text) { m_gathered += text; }
    // Writes what was gathered.
    Outcome flush();
    // The system's code (errno) of the write that failed, 0 while none did.
    int failureCode() const { return m_failure; }

private:
    std::FILE* m_stream = nullptr;
    std::string m_gathered;
    int m_failure = 0;
};

} // namespace platform
