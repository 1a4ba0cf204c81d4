#pragma once

// The guard of the file maps (FileMap.h). A page of a mapped file that the file no longer has (it
// was shortened under the map, or its drive failed) would end the program with a bus error when
// touched. The guard's signal handler gives such a page of a guarded map zeros instead, with the
// map's own access, and counts it: a reader that compares the count before and after its work
// knows that its file did not read, and tells it as damage of that file. A bus error anywhere
// else goes to the handler that was there before.

#include <cstddef>
#include <cstdint>

namespace platform {

// Guards the map of `size` bytes at `data` (writable: a private copy the holder may change);
// false when the guard holds as many maps as it can, and the map must not be used then.
bool guardMap(uint8_t* data, size_t size, bool writable);
// Ends the guard of the map at `data`, before it is unmapped.
void unguardMap(const uint8_t* data);
// How many pages of guarded maps were found gone and replaced by zeros; it only grows.
uint64_t missingMappedPages();

} // namespace platform
