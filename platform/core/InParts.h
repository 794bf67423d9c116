#pragma once

// Work split into parts run at once: the calling thread's part and one thread per other part.

#include <cstddef>
#include <functional>

namespace platform {

// Runs work(part) for each part from 0 to parts - 1, part 0 on the calling
// thread and each other on a thread of its own; returns once all have ended,
// raising the first part's failure (by part number) when any failed.
void inParts(int parts, const std::function<void(int part)> &work);

// The parts for `items` of work, one per `perPart` of them: at least one, at
// most `most` and the machine's cores.
int partsFor(size_t items, size_t perPart, int most);

}  // namespace platform
