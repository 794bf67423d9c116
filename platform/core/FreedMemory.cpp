// Freed memory returned to the system (glibc keeps it otherwise).
#include "platform/core/FreedMemory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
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

size_t residentBytes()
{
#ifdef __linux__
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%lu %lu", &size, &resident) == 2;
    std::fclose(f);
    return read ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
#else
    return 0;
#endif
}

namespace {

// The least resident size seen since the last release, which set it.
std::atomic<size_t> g_least{0};

}  // namespace

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    const size_t now = residentBytes();
    const size_t least = g_least.load();
    if (now != 0 && least != 0 && now < least + kKeptFreedBytes) {
        if (now < least)
            g_least.store(now);
        return;
    }
    malloc_trim(0);
    g_least.store(residentBytes());
#endif
}

}  // namespace platform
