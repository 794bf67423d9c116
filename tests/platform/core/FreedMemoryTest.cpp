// Freed memory: a large amount is given back to the system.
#include "platform/core/FreedMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

long residentMiB() { return long(platform::residentBytes() >> 20); }

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FREED_MEMORY_QUARANTINED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FREED_MEMORY_QUARANTINED 1
#endif

}  // namespace

TEST(FreedMemoryTest, AReportsWorthOfSmallBlocksIsGivenBack)
{
#ifdef FREED_MEMORY_QUARANTINED
    GTEST_SKIP() << "the address sanitizer holds freed blocks itself";
#endif
    platform::releaseFreedMemory();
    // Small blocks come from the heap, not from mappings of their own; the
    // last one, still held, keeps the freed ones from the heap's top, which
    // free() alone would give back.
    std::vector<char *> blocks;
    blocks.reserve(24 * 1024);
    for (int i = 0; i < 24 * 1024; ++i) {
        blocks.push_back(new char[4000]);
        std::memset(blocks.back(), 1, 4000);
    }
    char *const held = blocks.back();
    blocks.pop_back();
    const long full = residentMiB();
    for (char *b : blocks)
        delete[] b;
    platform::releaseFreedMemory();
    EXPECT_LT(residentMiB(), full - 64) << "of " << full << " MiB";
    delete[] held;
}

// Huge blocks made on a worker thread and freed on another: a few are kept
// for the next ones (the next block is one of them), the rest go back
// as they are freed.
TEST(FreedMemoryTest, FreedHugeBlocksAreKeptOnlyWhileFew)
{
#ifdef FREED_MEMORY_QUARANTINED
    GTEST_SKIP() << "the address sanitizer holds freed blocks itself";
#endif
    platform::releaseFreedMemory();
    std::vector<void *> blocks;
    std::thread worker([&blocks] {
        for (int i = 0; i < 64; ++i) {
            blocks.push_back(platform::allocateHugeBlock());
            ASSERT_NE(blocks.back(), nullptr);
            std::memset(blocks.back(), 1, platform::kHugeBlockBytes);
        }
    });
    worker.join();
    ASSERT_EQ(blocks.size(), 64u);
    const long full = residentMiB();
    for (void *b : blocks)
        platform::freeHugeBlock(b);
    const long kept = long(platform::kKeptFreedBytes >> 20);
    EXPECT_LT(residentMiB(), full - 128 + kept) << "of " << full << " MiB";
    void *next = platform::allocateHugeBlock();
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), next), blocks.end()) << "a fresh block, not a kept one";
    platform::freeHugeBlock(next);
}
