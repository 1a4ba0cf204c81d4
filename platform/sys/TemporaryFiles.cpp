#include "platform/sys/TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

    // The requests to end (Ctrl+C, kill, the terminal gone) and the file-size limit's signal,
    // which ends a process in the middle of the very write that made a temporary too large.
    constexpr int removalSignals[] = { SIGTERM, SIGINT, SIGHUP, SIGXFSZ };

    // The names a signal handler removes. The handler may take no lock and allocate nothing, so
    // each name lives in a fixed slot that a writer claims (Filling) before copying the name in
    // and arms (Armed) once it is whole; the handler reads armed slots only.
    // Why 64: one slot per save or scratch file alive at one time; the program saves one file at
    // a time and the disk builder holds one scratch file per encoder. A name that finds no slot
    // (or is longer than a slot) is still removed on every path but a signal's.
    constexpr int slotCount = 64;
    constexpr size_t slotSize = 4096; // the system's longest path
    enum SlotState : int { Free, Filling, Armed };
    struct Slot {
        std::atomic<int> state { Free };
        char path[slotSize] {};
    };
    // Constant-initialised: the slots stay untouched zero pages until a name is registered, not
    // 256 KB written at every start.
    constinit Slot slots[slotCount];
    static_assert(std::atomic<int>::is_always_lock_free);

    // The scratch folder's name for the handler, written once before the folder is made, and the
    // name it takes as it goes (the same with ".end" after it, in the same parent).
    constexpr char retiredSuffix[] = ".end";
    char scratchName[slotSize];
    char retiredName[slotSize + sizeof retiredSuffix];
    std::atomic<bool> scratchMade { false };

    // The process that registered the names: a forked child inherits the slots and must not
    // remove its parent's files.
    std::atomic<pid_t> owner { 0 };

    // Removes the scratch folder with every file in it, while threads may still be making files
    // there (a tool's encoders as a signal ends it): the folder first takes another name, under
    // which no file is made by its old one, so what it holds once a look finds it empty stays so.
    // The folder holds files only. Async-signal-safe: no allocation, no lock.
    void removeScratchWhole()
    {
        const char* folder = ::rename(scratchName, retiredName) == 0 ? retiredName : scratchName;
        // Why 8 rounds: after the renaming only a file whose making was already under way can
        // come in after a look; one more look finds it.
        for (int round = 0; round < 8 && ::rmdir(folder) != 0 && (errno == ENOTEMPTY || errno == EEXIST); ++round) {
            int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return;
            alignas(dirent64) char entries[4096];
            for (ssize_t n; (n = ::getdents64(fd, entries, sizeof entries)) > 0;) {
                for (ssize_t at = 0; at < n;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                        ::unlinkat(fd, entry->d_name, 0);
                    at += entry->d_reclen;
                }
            }
            ::close(fd);
        }
    }

    void removeRegistered()
    {
        if (::getpid() != owner.load())
            return;
        for (Slot& slot : slots) {
            if (slot.state.load() == Armed)
                ::unlink(slot.path);
        }
        if (scratchMade.load())
            removeScratchWhole();
    }

    void onEndSignal(int signal)
    {
        int saved = errno;
        removeRegistered();
        errno = saved;
        // The handler was reset to the default on entry (SA_RESETHAND) and the signal is blocked
        // until it returns: the raised signal then ends the process as it would have.
        ::raise(signal);
    }

    // Takes the end signals that would end the process on the spot (left at their default), so
    // that the registered files go first. Signals handled or ignored by the program stay so.
    void installHandlers()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            owner = ::getpid();
            for (int signal : removalSignals) {
                struct sigaction current = {};
                if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO)
                    || current.sa_handler != SIG_DFL)
                    continue;
                struct sigaction action = {};
                action.sa_handler = onEndSignal;
                sigemptyset(&action.sa_mask);
                action.sa_flags = SA_RESETHAND | SA_RESTART;
                ::sigaction(signal, &action, nullptr);
            }
        });
    }

    void removeScratchFolder()
    {
        if (::getpid() != owner.load() || !scratchMade.load())
            return;
        removeScratchWhole();
    }

    // Makes the folder in `parent`; false when the parent cannot take it.
    bool makeScratchFolder(const std::string& parent)
    {
        std::string pattern = parent + "/qel-XXXXXX";
        if (parent.empty() || pattern.size() >= slotSize)
            return false;
        std::memcpy(scratchName, pattern.c_str(), pattern.size() + 1);
        if (!::mkdtemp(scratchName))
            return false;
        std::memcpy(retiredName, scratchName, pattern.size());
        std::memcpy(retiredName + pattern.size(), retiredSuffix, sizeof retiredSuffix);
        return true;
    }

} // namespace

TemporaryFile::TemporaryFile(const std::string& path)
{
    installHandlers();
    if (path.size() >= slotSize)
        return;
    for (int i = 0; i < slotCount; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling))
            continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state = Armed;
        m_slot = i;
        return;
    }
}

TemporaryFile::~TemporaryFile()
{
    if (m_slot >= 0)
        slots[m_slot].state = Free;
}

const std::string& scratchFolder()
{
    static std::string folder;
    static std::once_flag once;
    std::call_once(once, [] {
        installHandlers();
        const char* tmpdir = std::getenv("TMPDIR");
        if (!(tmpdir && *tmpdir && makeScratchFolder(tmpdir)) && !makeScratchFolder("/tmp"))
            return;
        folder = scratchName;
        scratchMade = true;
        std::atexit(removeScratchFolder);
    });
    return folder;
}

} // namespace platform
