#pragma once

// How freed memory is kept. Opening a screen reads and decodes pictures and sounds of hundreds of
// kilobytes into buffers that live a moment; when each such buffer is mapped afresh and handed
// back to the system when freed, every page of the next one is faulted in again, and those faults
// cost more than the reading and decoding themselves. Kept for reuse, the pages of one screen's
// buffers serve the next. The first screens find no freed pages yet: the heap they grow into is
// asked for in large pages, one fault for 2 MB instead of one for each 4 KB.

namespace platform {

// Makes the allocator serve buffers below 32 MB from its heap and keep freed heap memory for
// reuse (up to 64 MB free at its top), and asks for the heap's next 16 MB in large pages where
// the system offers them. Called once as the program starts.
void keepFreedMemoryForReuse();

} // namespace platform
