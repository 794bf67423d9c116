// Every rounding mode on decimal values, what cannot be rounded, and figures read as decimals.

#include "platform/core/DecimalValue.h"
#include "platform/core/Rounding.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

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

// A figure is read as its value to 15 significant digits, whichever way its
// digits are found (short decimals take a quicker way): checked against the
// 15-digit text of many figures, those near the quicker way's limits included.
TEST(DecimalValue, ReadsEveryFigureAsItsFifteenDigits)
{
    const auto expected = [](double v) {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
        std::string text(buf, res.ptr);
        const size_t e = text.find('e');
        std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
        int exponent = std::stoi(text.substr(e + 1)) - 14;
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
            ++exponent;
        }
        return std::make_pair(digits, exponent);
    };
    std::vector<double> figures = {0.1 + 0.2, 2.675, 1.005, 0.000001, 0.0000012345, 999999999999999.0,
                                   999999999999999.9, 1e15, 123456789012.345678, 0.3, 100, 1e-7, 5e-324,
                                   std::nextafter(1.0, 2.0), std::nextafter(0.01, 0.0)};
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const long long units = (long long)(random() % 2000000000000LL) - 1000000000000LL;
        figures.push_back(double(units) / std::pow(10.0, double(random() % 9)));
        figures.push_back(double(units % 100000) * 1.06 / 3);  // a price with tax over three
        figures.push_back(std::ldexp(double(random() >> 11), int(random() % 80) - 60));
    }
    for (const double v : figures) {
        const platform::DecimalValue d(v);
        const auto [digits, exponent] = expected(v);
        ASSERT_EQ(d.digits(), digits) << std::setprecision(17) << v;
        if (!digits.empty()) {
            ASSERT_EQ(d.exponent(), exponent) << std::setprecision(17) << v;
        }
        ASSERT_EQ(d.isNegative(), v < 0 && !digits.empty()) << v;
    }
}
