// Freed memory returned to the system (glibc keeps it otherwise).
#include "platform/core/FreedMemory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace platform {

void *allocateHugeBlock()
{
    void *block = std::aligned_alloc(kHugeBlockBytes, kHugeBlockBytes);
#ifdef MADV_HUGEPAGE
    if (block)
        madvise(block, kHugeBlockBytes, MADV_HUGEPAGE);
#endif
    return block;
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform
