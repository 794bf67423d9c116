#pragma once

// Gives the memory a closed report freed back to the system, and takes
// large blocks from it in huge pages.

#include <cstddef>

namespace platform {

// A block of kHugeBlockBytes, aligned to them and offered to the kernel as
// one huge page (nullptr when out of memory): filling fresh memory page by
// page costs a fault per 4 KB, which a store of a million values or
// thousands of report pages pays in full. The blocks are mapped apart from
// the C library's heaps: one freed on a worker thread would stay in that
// thread's heap, which the C library never trims. A freed block is kept for
// the next one until releaseFreedMemory() gives the kept ones back.
constexpr size_t kHugeBlockBytes = size_t(2) << 20;
void *allocateHugeBlock();
void freeHugeBlock(void *block);

// A block of `bytes`: a huge one for kHugeBlockBytes, else the C library's.
// Freed by freeBlock() with the same size.
void *allocateBlock(size_t bytes);
void freeBlock(void *block, size_t bytes);

// The C library keeps freed blocks for reuse; after a report of a million
// rows that is hundreds of megabytes the program would hold for the rest of
// the session. Up to kKeptFreedBytes over the least resident size seen
// since the last release are kept: given back, each page would cost a fault
// when the next report touches it again, a fifth of a small report's time.
constexpr size_t kKeptFreedBytes = size_t(32) << 20;
void releaseFreedMemory();

// The process's resident size in bytes; 0 when it cannot be read.
size_t residentBytes();

}  // namespace platform
