#pragma once

// A whole file in memory: a read-only view, for readers that visit a file's bytes many times and
// want them without a system call each time, or a private copy read lazily, for a buffer that
// would otherwise be read whole. The map is the file's size at the time it was made; the caller
// keeps every access inside size(). Only files that no writer changes (the content disk's) are
// mapped; should one be shortened or its drive fail all the same, the pages gone read as zeros
// and are counted against the file, by the name it was mapped with, never a bus error
// (MapGuard.h).

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class FileMap {
public:
    FileMap() = default;
    ~FileMap();
    FileMap(FileMap&& other) noexcept;
    FileMap& operator=(FileMap&& other) noexcept;
    FileMap(const FileMap&) = delete;
    FileMap& operator=(const FileMap&) = delete;

    // Maps the named file, which the caller holds open so that no writer changes it; an empty
    // map (no data) when the file is empty or the system refuses, in which case the caller reads
    // through its handle as before.
    static FileMap readOnly(const std::string& path);

    // A private copy of the named file, read lazily: its pages come from the file as they are
    // first touched, and a page written to becomes this process's own (the file never changes).
    // The bytes after the file's last one up to the end of its last page are zero; the copy is
    // made only when at least `zeroBytesAfter` of them remain there, and an empty map otherwise
    // (or when the file is empty or the system refuses), in which case the caller reads the file.
    static FileMap privateCopy(const std::string& path, size_t zeroBytesAfter);

    const uint8_t* data() const { return m_data; }
    // The bytes of a private copy, which the holder may change.
    uint8_t* writableData() const { return m_writable ? m_data : nullptr; }
    size_t size() const { return m_size; }
    bool isMapped() const { return m_data != nullptr; }

private:
    void release();
    static FileMap map(const std::string& path, bool privateCopy, size_t zeroBytesAfter);

    uint8_t* m_data { nullptr };
    size_t m_size { 0 };
    bool m_writable { false };
};

} // namespace platform
