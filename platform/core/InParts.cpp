// Work split into parts run at once, failures raised after every part has ended.

#include "platform/core/InParts.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace platform {

void inParts(int parts, const std::function<void(int part)> &work)
{
    // One slot per part, sized before any thread starts: each thread writes only its own slot, so
    // no lock is needed.
    std::vector<std::exception_ptr> failed(size_t(std::max(parts, 0)));
    const auto guarded = [&](int part) {
        try {
            // An exception leaving a thread's function would end the program, so it is kept for
            // the caller.
            work(part);
        } catch (...) {
            failed[size_t(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (int part = 1; part < parts; ++part)
        workers.emplace_back(guarded, part);
    if (parts > 0)
        guarded(0);
    for (std::thread &w : workers)
        w.join();
    // Read only after the joins, when no part can still write its slot.
    for (const std::exception_ptr &e : failed)
        if (e)
            std::rethrow_exception(e);
}

int partsFor(size_t items, size_t perPart, int most)
{
    // hardware_concurrency() may return 0 when the count is unknown.
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    // Rounded down: 2500 items at 1000 per part want 2 parts.
    const size_t wanted = items / std::max<size_t>(perPart, 1);
    return int(std::clamp<size_t>(wanted, 1, size_t(std::max(1, std::min(most, cores)))));
}

}  // namespace platform
