#pragma once

// The files a process makes for its own use and that must not outlive it: the temporary of a
// save until it takes the saved file's name, and the process's private scratch folder with the
// scratch files in it. They are removed when the process ends through exit() and when a signal
// that ends it (SIGINT, SIGTERM, SIGHUP, and SIGXFSZ, the file-size limit's) does so in a program
// that leaves the signal at its default (a tool; the program's EndSignals ends it in its own time,
// through exit()). The signal then ends the process as it would have. A forked child's end
// removes nothing of its parent's.

#include <string>

namespace platform {

// Registers `path` for removal should the process end by a signal while the object lives; the
// object's owner removes the file itself on every other path.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

private:
    int m_slot { -1 };
};

// The process's private scratch folder ("qel-XXXXXX" in $TMPDIR, else /tmp), made with mkdtemp
// (a name nobody can guess, readable by its owner only) at the first call and removed, with what
// is in it, when the process ends, also while threads still make files in it. It holds files
// only. Empty when it cannot be made.
const std::string& scratchFolder();

} // namespace platform
