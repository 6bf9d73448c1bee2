#include "platform/allocator.h"

#include <malloc.h>

namespace tombola {

void keepPrintBuffers()
{
    static const bool kept = [] {
        // Blocks up to 32 MB come from the heap rather than a mapping of
        // their own, and up to 64 MB freed at its top stay with it.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)kept;
}

} // namespace tombola
