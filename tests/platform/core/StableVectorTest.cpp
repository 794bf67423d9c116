// Values appended in blocks that never move: every value found again across the blocks' edges, references kept, each value destroyed once.

#include "platform/core/StableVector.h"

#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

// Checks that a container made of blocks keeps each value at one address while it grows and
// destroys each value once. One test compares addresses noted while appending; the other watches
// the use count of a shared pointer.
TEST(StableVectorTest, KeepsEveryValueInPlaceAcrossItsBlocks)
{
    // Eight blocks hold 4 + 8 + ... + 512 = 1020 values, so 1000 values cross seven block edges.
    platform::StableVector<std::string, 4> values;  // blocks of 4, 8, 16, ... values
    std::vector<const std::string *> places;
    for (int i = 0; i < 1000; ++i)
        places.push_back(&values.emplace_back(std::to_string(i)));
    ASSERT_EQ(values.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(values[size_t(i)], std::to_string(i)) << i;
        EXPECT_EQ(&values[size_t(i)], places[size_t(i)]) << "moved: " << i;
    }
    EXPECT_EQ(values.back(), "999");
    int walked = 0;
    for (const std::string &v : values)
        EXPECT_EQ(v, std::to_string(walked++));
    EXPECT_EQ(walked, 1000);
}

TEST(StableVectorTest, DestroysEachValueOnceWhenShrunkClearedOrGone)
{
    const auto counted = std::make_shared<int>(0);
    {
        platform::StableVector<std::shared_ptr<int>, 2> values;
        values.resize(37, counted);
        // 37 stored copies and the pointer held by the test itself make 38.
        EXPECT_EQ(counted.use_count(), 38);
        values.resize(5);
        EXPECT_EQ(counted.use_count(), 6);
        EXPECT_EQ(values.size(), 5u);
        values.resize(9, counted);
        values.clear();
        EXPECT_EQ(counted.use_count(), 1);
        EXPECT_TRUE(values.empty());
        values.resize(100, counted);
        platform::StableVector<std::shared_ptr<int>, 2> taken(std::move(values));
        // Still 100 copies and the original: had the move copied the values, the count would be
        // 201.
        EXPECT_EQ(counted.use_count(), 101);
        EXPECT_TRUE(values.empty());
        EXPECT_EQ(taken.size(), 100u);
    }
    EXPECT_EQ(counted.use_count(), 1);
}
