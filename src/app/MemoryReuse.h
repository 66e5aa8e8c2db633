#pragma once

namespace vrk {

// Keeps memory the program frees for its next use instead of handing it back
// to the system at once: a report allocates and frees the same large buffers
// for every page, and each return and re-growth costs a page fault per page
// of memory.
void KeepFreedMemory();

} // namespace vrk
