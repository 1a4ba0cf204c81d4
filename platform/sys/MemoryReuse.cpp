#include "platform/sys/MemoryReuse.h"

#include <malloc.h>

namespace platform {

void keepFreedMemoryForReuse()
{
    // Why 32 MB: the largest threshold the allocator takes on 64-bit systems; the biggest
    // buffers a screen uses (a full-screen picture, a narration's sound, a fade frame) are a few
    // megabytes at most. Why 64 MB at the top: a few screens' worth, so a program that freed a
    // great deal once still gives most of it back.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

} // namespace platform
