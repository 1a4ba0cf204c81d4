#pragma once

// The guard of the file maps (FileMap.h). A page of a mapped file that the file no longer has (it
// was shortened under the map, or its drive failed) would end the program with a bus error when
// touched. The guard's signal handler gives such a page of a guarded map zeros instead, with the
// map's own access, and counts it against that map, whatever thread touched it: the loss is the
// damage of the map's own file, which the guard knows by name, and the readers ask for the files
// that lost pages to tell them. A bus error anywhere else goes to the handler that was there
// before.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Guards the map of `size` bytes at `data` (writable: a private copy the holder may change) of
// the file named `file`; false when the guard holds as many maps as it can, and the map must not
// be used then.
bool guardMap(uint8_t* data, size_t size, bool writable, const std::string& file);
// Ends the guard of the map at `data`, before it is unmapped. Pages it lost that were not yet
// asked for are still the file's to tell.
void unguardMap(const uint8_t* data);
// How many pages of guarded maps were found gone and replaced by zeros; it only grows.
uint64_t missingMappedPages();

// Whether maps of `file` (named as guardMap had it) lost pages since the last look at that file;
// a loss is answered once, to the first look after it.
bool takeMissingPagesOf(const std::string& file);
// The files whose maps lost pages since the last look at them, each once.
std::vector<std::string> takeFilesWithMissingPages();

} // namespace platform
