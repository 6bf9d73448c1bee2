#include "platform/allocator.h"

namespace tombola {

// This C library allocates as it does; nothing to tell it.
void keepPrintBuffers() {}

} // namespace tombola
