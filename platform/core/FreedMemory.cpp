// Freed memory returned to the system (glibc keeps it otherwise).
#include "platform/core/FreedMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// The sanitizers watch heap blocks only (and the leak checker looks for
// pointers there): under them the blocks come from the C library.
#if defined(__SANITIZE_ADDRESS__)
#define HUGE_BLOCKS_FROM_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUGE_BLOCKS_FROM_THE_HEAP 1
#endif
#endif
#if defined(__linux__) && !defined(HUGE_BLOCKS_FROM_THE_HEAP)
#define HUGE_BLOCKS_MAPPED 1
#endif

#ifdef HUGE_BLOCKS_MAPPED
// Freed huge blocks kept for the next ones: half of kKeptFreedBytes (the C
// library keeps freed memory of its own).
constexpr size_t kKeptBlocks = kKeptFreedBytes / 2 / kHugeBlockBytes;

// The kept blocks, with room for all reserved first, so that keeping one
// never allocates. Never destroyed, so that a block freed while the program
// exits is still taken.
struct KeptBlocks {
    std::mutex lock;
    std::vector<void *> blocks;
};

KeptBlocks &keptBlocks()
{
    static KeptBlocks *const kept = [] {
        auto *k = new KeptBlocks;
        k->blocks.reserve(kKeptBlocks);
        return k;
    }();
    return *kept;
}

void *mapHugeBlock()
{
    // Twice the size, so that an aligned block lies within; the rest is unmapped.
    const size_t span = 2 * kHugeBlockBytes;
    void *mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t start = uintptr_t(mapped);
    const uintptr_t block = (start + kHugeBlockBytes - 1) & ~uintptr_t(kHugeBlockBytes - 1);
    if (block > start)
        munmap(mapped, block - start);
    if (const uintptr_t end = block + kHugeBlockBytes; end < start + span)
        munmap(reinterpret_cast<void *>(end), start + span - end);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void *>(block), kHugeBlockBytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(block);
}

void unmapKeptBlocks()
{
    KeptBlocks &kept = keptBlocks();
    const std::lock_guard lock(kept.lock);
    for (void *block : kept.blocks)
        munmap(block, kHugeBlockBytes);
    kept.blocks.clear();
}
#else
void unmapKeptBlocks() {}
#endif

}  // namespace

void *allocateHugeBlock()
{
#ifdef HUGE_BLOCKS_MAPPED
    {
        KeptBlocks &kept = keptBlocks();
        const std::lock_guard lock(kept.lock);
        if (!kept.blocks.empty()) {
            void *block = kept.blocks.back();
            kept.blocks.pop_back();
            return block;
        }
    }
    return mapHugeBlock();
#else
    return std::aligned_alloc(kHugeBlockBytes, kHugeBlockBytes);
#endif
}

void freeHugeBlock(void *block)
{
    if (!block)
        return;
#ifdef HUGE_BLOCKS_MAPPED
    {
        KeptBlocks &kept = keptBlocks();
        const std::lock_guard lock(kept.lock);
        if (kept.blocks.size() < kKeptBlocks) {
            kept.blocks.push_back(block);
            return;
        }
    }
    munmap(block, kHugeBlockBytes);
#else
    std::free(block);
#endif
}

void *allocateBlock(size_t bytes)
{
    return bytes == kHugeBlockBytes ? allocateHugeBlock() : std::malloc(bytes);
}

void freeBlock(void *block, size_t bytes)
{
    if (bytes == kHugeBlockBytes)
        freeHugeBlock(block);
    else
        std::free(block);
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

#if defined(__GLIBC__)
// The C library raises its trim threshold with each large block it frees,
// up to 64 MiB a heap, and trims a worker thread's heap only on that heap's
// own frees: the rows a report's workers made would stay resident after it
// closed. A fixed threshold gives such a heap's freed top back as it frees.
constexpr int kTrimThresholdBytes = 4 << 20;
[[maybe_unused]] const bool g_trimThresholdFixed = mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes) == 1;
#endif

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
    unmapKeptBlocks();
    malloc_trim(0);
    g_least.store(residentBytes());
#endif
}

}  // namespace platform
