#pragma once

// A file in memory with no name in any folder, which this process reads and the programs it
// starts write by a path to this process's descriptor of it: the test runner has each process of
// a test program write GoogleTest's report of its run there. The programs do not inherit it, so
// their own descriptors are what they would be without it; and nothing is left of it however
// this process ends.

#include <string>

namespace platform {

class UnnamedFile {
public:
    UnnamedFile();
    ~UnnamedFile();
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;

    // False when the system could not make it.
    bool usable() const { return m_fd >= 0; }
    // The path a program started by this one opens it by, while this process runs.
    std::string path() const;
    // Empties it; false when it cannot.
    bool empty();
    // What it holds.
    std::string text() const;

private:
    int m_fd = -1;
};

} // namespace platform
