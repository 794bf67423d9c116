#pragma once

// Gives the memory a closed report freed back to the system, and takes
// large blocks from it in huge pages.

#include <cstddef>

namespace platform {

// A block of kHugeBlockBytes, aligned to them and offered to the kernel as
// one huge page (std::free() it; nullptr when out of memory): filling fresh
// memory page by page costs a fault per 4 KB, which a store of a million
// values or thousands of report pages pays in full.
constexpr size_t kHugeBlockBytes = size_t(2) << 20;
void *allocateHugeBlock();

// The C library keeps freed blocks for reuse; after a report of a million
// rows that is hundreds of megabytes the program would hold for the rest of
// the session. Cheap when little is free.
void releaseFreedMemory();

}  // namespace platform
