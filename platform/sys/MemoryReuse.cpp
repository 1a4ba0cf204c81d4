#include "platform/sys/MemoryReuse.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace platform {

void keepFreedMemoryForReuse()
{
    // Why 32 MB: the largest threshold the allocator takes on 64-bit systems; the biggest
    // buffers a screen uses (a full-screen picture, a narration's sound, a fade frame) are a few
    // megabytes at most. Why 64 MB at the top: a few screens' worth, so a program that freed a
    // great deal once still gives most of it back.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    // The heap grows by 16 MB at once, its large-page part advised as such, and the block goes
    // back at once: it stays at the heap's top (below the trim threshold) for the buffers to
    // come. Why 16 MB: the pictures, sounds and frames of the first few screens; the pages are
    // only taken as they are touched. Where large pages are not offered, the advice is ignored.
    constexpr size_t reserve = 16 * 1024 * 1024;
    constexpr uintptr_t hugePage = 2 * 1024 * 1024;
    if (void* block = std::malloc(reserve)) {
        uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + hugePage - 1) & ~(hugePage - 1);
        uintptr_t end = (reinterpret_cast<uintptr_t>(block) + reserve) & ~(hugePage - 1);
        if (end > begin)
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        std::free(block);
    }
}

} // namespace platform
