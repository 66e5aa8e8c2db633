#include "app/MemoryReuse.h"

#include <malloc.h>

namespace vrk {

void KeepFreedMemory()
{
    constexpr int kKeep = 64 * 1024 * 1024;
    // Setting the trim threshold fixes the mmap threshold too, so blocks up
    // to the same size come from the heap and are reused when freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, kKeep);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
}

} // namespace vrk
