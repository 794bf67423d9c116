// Work run in parts at once: every part runs, and a failure is raised only once every part has ended.

#include "platform/core/InParts.h"

#include <atomic>
#include <stdexcept>
#include <string>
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
