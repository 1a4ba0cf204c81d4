#include "platform/sys/MapGuard.h"

#include <algorithm>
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
    // begin is 0 whenever the rest may be changing. The handler touches the atomics only; the
    // file's name and the count told are the registry's, under its lock.
    struct Guard {
        std::atomic<bool> taken { false };
        std::atomic<uintptr_t> begin { 0 };
        std::atomic<size_t> size { 0 };
        std::atomic<bool> writable { false };
        std::atomic<uint64_t> lost { 0 };
        uint64_t told = 0;
        std::string file;
    };

    Guard guards[guardCount];
    // Every page lost, and every one answered to a look: equal when nothing waits to be told, so
    // a look (at the end of every read of a file) costs nothing then.
    std::atomic<uint64_t> missing { 0 };
    std::atomic<uint64_t> answered { 0 };
    std::mutex registryLock;
    // The losses of maps unguarded before they were looked at: the file and its pages.
    std::vector<std::pair<std::string, uint64_t>> unmappedLosses;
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
            guard.lost.fetch_add(1);
            missing.fetch_add(1);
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

    // The pages of a living guard lost and not yet answered, now answered; under the lock.
    uint64_t takeLost(Guard& guard)
    {
        uint64_t lost = guard.lost.load();
        uint64_t pages = lost - guard.told;
        guard.told = lost;
        return pages;
    }

    // Takes the losses of the files that `wanted` accepts, each file once, in the order found;
    // under the lock.
    template<typename Wanted> std::vector<std::string> takeLosses(Wanted wanted)
    {
        std::vector<std::string> files;
        uint64_t pages = 0;
        auto add = [&](const std::string& file, uint64_t count) {
            pages += count;
            if (std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        };
        for (Guard& guard : guards) {
            if (guard.begin.load() == 0 || !wanted(guard.file))
                continue;
            if (uint64_t count = takeLost(guard))
                add(guard.file, count);
        }
        std::erase_if(unmappedLosses, [&](const auto& loss) {
            if (!wanted(loss.first))
                return false;
            add(loss.first, loss.second);
            return true;
        });
        answered.fetch_add(pages);
        return files;
    }

} // namespace

bool guardMap(uint8_t* data, size_t size, bool writable, const std::string& file)
{
    installHandler();
    for (Guard& guard : guards) {
        bool free = false;
        if (!guard.taken.compare_exchange_strong(free, true, std::memory_order_acquire))
            continue;
        {
            std::lock_guard lock(registryLock);
            guard.file = file;
            guard.lost = 0;
            guard.told = 0;
        }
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
        {
            std::lock_guard lock(registryLock);
            if (uint64_t pages = takeLost(guard))
                unmappedLosses.emplace_back(guard.file, pages);
        }
        guard.taken.store(false, std::memory_order_release);
        return;
    }
}

uint64_t missingMappedPages()
{
    return missing.load(std::memory_order_relaxed);
}

bool takeMissingPagesOf(const std::string& file)
{
    if (missing.load() == answered.load())
        return false;
    std::lock_guard lock(registryLock);
    return !takeLosses([&](const std::string& name) { return name == file; }).empty();
}

std::vector<std::string> takeFilesWithMissingPages()
{
    if (missing.load() == answered.load())
        return {};
    std::lock_guard lock(registryLock);
    return takeLosses([](const std::string&) { return true; });
}

} // namespace platform
