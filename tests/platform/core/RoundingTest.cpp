// Every rounding mode on decimal values, and what cannot be rounded.

#include "platform/core/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using platform::RoundToMode;

// The meaning of every mode, fixed here once. Results compare exactly: each
// is the double nearest to the decimal written.
TEST(RoundToMode, ModesOnDecimalValues)
{
    struct Case {
        double value;
        int digits, mode;
        double expected;
    } cases[] = {
        // 0: half away from zero, on the decimal value despite binary storage
        {0.285, -2, 0, 0.29},
        {-0.285, -2, 0, -0.29},
        {2.675, -2, 0, 2.68},
        {1.005, -2, 0, 1.01},
        {112.345 / 1.06, -2, 0, 105.99},
        {1234.5, 0, 0, 1235},
        {1250, 2, 0, 1300},
        {1249, 2, 0, 1200},
        {-0.004, -2, 0, 0},
        // 1: half to even
        {2.665, -2, 1, 2.66},
        {2.675, -2, 1, 2.68},
        {2.6651, -2, 1, 2.67},
        {-2.665, -2, 1, -2.66},
        {1250, 2, 1, 1200},
        // 2: away from zero; binary noise is no remainder
        {1.001, -2, 2, 1.01},
        {1.00, -2, 2, 1.00},
        {-1.001, -2, 2, -1.01},
        {0.1 + 0.2, -2, 2, 0.30},  // 0.30000000000000004 in binary
        {123.45 * 7 / 100, -4, 2, 8.6415},
        {0.00004, -2, 2, 0.01},
        {0, -2, 2, 0},
        // 3: toward zero (truncate)
        {1.009, -2, 3, 1.00},
        {-1.009, -2, 3, -1.00},
        {0.1 + 0.7, -1, 3, 0.8},  // 0.7999999999999999 in binary
        // 4: floor, 5: ceiling
        {1.001, -2, 4, 1.00},
        {-1.001, -2, 4, -1.01},
        {1.001, -2, 5, 1.01},
        {-1.001, -2, 5, -1.00},
    };
    for (const auto &c : cases) {
        const double r = RoundToMode(c.value, c.digits, c.mode);
        EXPECT_EQ(r, c.expected) << c.value << " at " << c.digits << " mode " << c.mode;
        EXPECT_FALSE(r == 0 && std::signbit(r)) << "negative zero for " << c.value;
    }
}

TEST(RoundToMode, RejectsWhatItCannotRound)
{
    EXPECT_THROW(RoundToMode(1.5, -2, 6), std::invalid_argument);
    EXPECT_THROW(RoundToMode(1.5, -2, -1), std::invalid_argument);
    EXPECT_THROW(RoundToMode(1.5, 1000, 0), std::invalid_argument);
    EXPECT_THROW(RoundToMode(std::numeric_limits<double>::quiet_NaN(), -2, 0), std::invalid_argument);
    EXPECT_THROW(RoundToMode(std::numeric_limits<double>::infinity(), -2, 0), std::invalid_argument);
}
