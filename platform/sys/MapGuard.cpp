#include "platform/sys/MapGuard.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

    // Why 1024: the program holds a few dozen maps at a time (its open record files and archives,
    // the large pictures of the screens it keeps); a map that finds no free entry is not made,
    // and its reader reads the file instead.
    constexpr int guardCount = 1024;

    // Filled and emptied by the threads that make and drop maps, read by the signal handler: its
    // begin is 0 whenever the rest may be changing.
    struct Guard {
        std::atomic<bool> taken { false };
        std::atomic<uintptr_t> begin { 0 };
        std::atomic<size_t> size { 0 };
        std::atomic<bool> writable { false };
    };

    Guard guards[guardCount];
    std::atomic<uint64_t> missing { 0 };
    struct sigaction previousAction;
    uintptr_t pageSize = 0;

    // A bus error inside a guarded map: the page becomes zeros, and the access is made again on it
    // when the handler returns. Anything else is raised again by the access, to the handler
    // before this one.
    void onBusError(int, siginfo_t* info, void*)
    {
        auto address = reinterpret_cast<uintptr_t>(info->si_addr);
        for (Guard& guard : guards) {
            uintptr_t begin = guard.begin.load(std::memory_order_acquire);
            if (begin == 0 || address < begin || address - begin >= guard.size.load(std::memory_order_relaxed))
                continue;
            int protection = guard.writable.load(std::memory_order_relaxed) ? PROT_READ | PROT_WRITE : PROT_READ;
            void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
            if (::mmap(page, pageSize, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
                break;
            missing.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        ::sigaction(SIGBUS, &previousAction, nullptr);
    }

    void installHandler()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
            struct sigaction action = {};
            action.sa_sigaction = onBusError;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGBUS, &action, &previousAction);
        });
    }

} // namespace

bool guardMap(uint8_t* data, size_t size, bool writable)
{
    installHandler();
    for (Guard& guard : guards) {
        bool free = false;
        if (!guard.taken.compare_exchange_strong(free, true, std::memory_order_acquire))
            continue;
        guard.size.store(size, std::memory_order_relaxed);
        guard.writable.store(writable, std::memory_order_relaxed);
        guard.begin.store(reinterpret_cast<uintptr_t>(data), std::memory_order_release);
        return true;
    }
    return false;
}

void unguardMap(const uint8_t* data)
{
    for (Guard& guard : guards) {
        if (guard.begin.load(std::memory_order_relaxed) != reinterpret_cast<uintptr_t>(data))
            continue;
        guard.begin.store(0, std::memory_order_release);
        guard.taken.store(false, std::memory_order_release);
        return;
    }
}

uint64_t missingMappedPages()
{
    return missing.load(std::memory_order_relaxed);
}

} // namespace platform
