#pragma once

// Gives the memory a closed report freed back to the system.

namespace platform {

// The C library keeps freed blocks for reuse; after a report of a million
// rows that is hundreds of megabytes the program would hold for the rest of
// the session. Cheap when little is free.
void releaseFreedMemory();

}  // namespace platform
