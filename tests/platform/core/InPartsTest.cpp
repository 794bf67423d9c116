// Work run in parts at once: every part runs, a failure is raised only once every part has ended, and the parts suit the work.

#include "platform/core/InParts.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

TEST(InPartsTest, RunsEveryPartOnceAndRaisesTheFirstFailureAfterAllEnded)
{
    std::vector<std::atomic<int>> runs(4);
    platform::inParts(4, [&](int part) { ++runs[size_t(part)]; });
    for (const std::atomic<int> &r : runs)
        EXPECT_EQ(r.load(), 1);

    std::atomic<int> ended = 0;
    try {
        platform::inParts(3, [&](int part) {
            ++ended;
            if (part > 0)
                throw std::runtime_error("part " + std::to_string(part));
        });
        ADD_FAILURE() << "expected a failure";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "part 1");
    }
    EXPECT_EQ(ended.load(), 3);
}

TEST(InPartsTest, PartsForTheWorkAreAtLeastOneAndNoMoreThanAskedOrTheCores)
{
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    struct Case {
        size_t items, perPart;
        int most, expected;
    } cases[] = {
        {0, 10, 8, 1},                          // no work still runs once
        {9, 10, 8, 1},                          // under one part's worth
        {30, 10, 8, std::min(3, cores)},        // one per part's worth
        {1000, 10, 4, std::min(4, cores)},      // no more than asked
        {1000, 0, 2, std::min(2, cores)},       // no size per part: as many as allowed
        {1000, 10, 0, 1},                       // none allowed still runs once
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::partsFor(c.items, c.perPart, c.most), c.expected)
            << c.items << " items, " << c.perPart << " per part, at most " << c.most;
}
