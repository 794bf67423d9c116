// Freed memory: a large amount is given back to the system.
#include "platform/core/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstring>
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
