#pragma once

// A hold on a file that writers replace whole by a rename (replaceFile), for a read, or a read
// followed by a replacement, that no other writer may come between: the whole-file lock of the
// system (the one `flock` takes, and every File of another program, File.h), on the file the path
// names at that moment.
//
// A lock belongs to a file, not to its name, and a replacement gives the name to another file: a
// holder that took the lock on the old file while a writer renamed the new one over it would
// guard nothing. So once the lock is taken, the file it is on is compared with the file the path
// names now; when they differ the lock is let go and taken again, on the file the name has then.
// A writer that replaces the file while it holds the lock leaves every waiter to find the new
// file, and readers and writers of this program that hold it exclude each other across programs
// and within one (each hold has a descriptor of its own).
//
// Every wait is bounded: a hold not had within the time asked for answers Busy, and the caller
// decides (a reader goes on without the file, a writer refuses the save and says so). A wait that
// began before the program was asked to end (EndSignals.h) answers Busy at the request, within a
// few milliseconds: the end tries again for the time it has; a wait begun after the request
// waits its time.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class HoldError {
    None,
    Missing, // no file has the name
    Busy, // another holder kept it for the whole wait
    TooLarge, // bigger than the caller can take (its bytes are not mapped)
    Failed, // it cannot be opened or read: no permission, not a regular file, a read error
};

class FileHold {
public:
    FileHold() = default;
    ~FileHold();
    FileHold(FileHold&& other) noexcept;
    FileHold& operator=(FileHold&& other) noexcept;
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Takes the lock on the regular file at `path`, exclusive (one holder) or shared (readers
    // together), waiting at most `waitMilliseconds` for other holders. On success its bytes as
    // they stand are mapped (at most `largest` of them: a bigger file is TooLarge; a negative
    // `largest` maps nothing, for a holder that reads the file by other means). The hold on
    // failure holds nothing, and *error says why.
    static FileHold take(
        const std::string& path, bool exclusive, int waitMilliseconds, int64_t largest, HoldError* error);

    bool held() const { return m_fd >= 0; }
    // The file's bytes, read-only, valid while the hold lives; none for an empty file. A page
    // the file lost under the map (another program shortened it) reads as zeros (MapGuard.h).
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

    void release();

private:
    int m_fd { -1 };
    uint8_t* m_data { nullptr };
    size_t m_size { 0 };
};

} // namespace platform
