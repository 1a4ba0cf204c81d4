/*
 * Forwards each address range to the address sanitizer's poison and unpoison macros, which expand
 * to nothing in builds without the sanitizer.
 */
#include "platform/sys/MemoryPoison.h"

#include <sanitizer/asan_interface.h>

namespace platform {

void poisonMemory(const void* address, size_t size)
{
    ASAN_POISON_MEMORY_REGION(address, size);
}

void unpoisonMemory(const void* address, size_t size)
{
    ASAN_UNPOISON_MEMORY_REGION(address, size);
}

} // namespace platform
