#pragma once

// Marks on memory for the address sanitizer, for an allocator that keeps memory of its own: a
// block it holds free, or the room past a buffer's end, is poisoned, so that a use of it is
// reported as the system allocator's freed memory would be. In a build without the sanitizer
// both do nothing.

#include <cstddef>

namespace platform {

// Makes SIZE bytes from ADDRESS out of bounds for the address sanitizer.
void poisonMemory(const void* address, size_t size);
// Makes them usable again.
void unpoisonMemory(const void* address, size_t size);

} // namespace platform
