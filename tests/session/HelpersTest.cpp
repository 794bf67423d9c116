// The small routines the report families share.

#include "session/uni_Common.h"

#include <QHostAddress>
#include <gtest/gtest.h>
#include <cmath>

using namespace session;

TEST(Helpers, PadRightAndPadLeftTrimThenFillOrCut)
{
    struct Case {
        bool right;
        QString text;
        int width;
        QChar fill;
        QString expected;
    } cases[] = {
        {true, "  12 ", 4, u'0', "1200"},
        {false, "12", 10, u'0', "0000000012"},
        {true, "ABCDEF", 4, u' ', "ABCD"},
        {false, "ABCDEF", 4, u' ', "ABCD"},           // cut keeps the first characters on both sides
        {true, "\tAB\r\n", 2, u'*', "AB"},           // control characters are trimmed, exact width
        {true, "AB", 0, u'*', ""},
        {false, "AB", -3, u'*', ""},
        {false, "", 3, u'0', "000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.right ? PadRight(c.text, c.width, c.fill) : PadLeft(c.text, c.width, c.fill), c.expected)
            << c.text.toStdString() << " width " << c.width;
}

TEST(Helpers, GetDelimitedItem)
{
    struct Case {
        QString text, separator;
        int index;
        QString expected;
    } cases[] = {
        {"a;b;", ";", 1, "b"},
        {"a;b;", ";", 2, ""},          // the trailing empty item does not count
        {"a;;b", ";", 1, ""},
        {"a;;b", ";", 2, "b"},
        {"one, two, three", ", ", 2, "three"},  // several-character separator
        {"x\r\ny;z", ";", 1, "y"},    // a line break inside an item splits it
        {"whole", "", 0, "whole"},
        {"a;b", ";", 5, ""},
        {"", ";", 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetDelimitedItem(c.text, c.separator, c.index), c.expected)
            << c.text.toStdString() << " [" << c.index << "]";
    EXPECT_THROW(GetDelimitedItem("a;b", ";", -1), std::out_of_range);
}

TEST(Helpers, RoundValue)
{
    struct Case {
        double value;
        int digits, mode;
        bool enabled;
        double expected;
    } cases[] = {
        {1.005, -2, 0, true, 1.01},      // the nudge carries a binary 1.00499.. over the half
        {2.345, -2, 0, true, 2.35},
        {-1.236, -2, 0, true, -1.24},
        {-2.345, -2, 0, true, -2.34},    // the nudge is upwards for negative values too
        {1.234, -2, 0, true, 1.23},
        {1.23019, -4, 3, true, 1.2301},   // mode 3 truncates
        {-1.23019, -4, 3, true, -1.2301},
        {1.2300999999, -4, 3, true, 1.2301},  // the nudge lifts a value just under the step
        {1.230001, -2, 2, true, 1.23},    // mode 2 (away from zero) is nudged down
        {125, 1, 0, true, 130},          // a positive position rounds to tens
        {0, -2, 0, true, 0},
        {1.2345, -2, 0, false, 1.2345},  // disabled: unchanged
    };
    for (const auto &c : cases)
        EXPECT_NEAR(RoundValue(c.value, qint8(c.digits), c.mode, c.enabled), c.expected, 1e-9)
            << c.value << " digits " << c.digits << " mode " << c.mode;
}

TEST(Helpers, StripCsvCharsAndVarIfThen)
{
    EXPECT_EQ(StripCsvChars("A, B & C."), "A B  C");
    EXPECT_EQ(StripCsvChars("say \"hi\"\r\nnow"), "say hinow");
    EXPECT_EQ(StripCsvChars(""), "");
    EXPECT_EQ(VarIfThen(true, 1, "b"), QVariant(1));
    EXPECT_EQ(VarIfThen(false, 1, "b"), QVariant("b"));
}

TEST(Helpers, LocalIPListHoldsDottedIPv4AddressesOnly)
{
    for (const QString &address : GetLocalIPList()) {
        QHostAddress parsed;
        EXPECT_TRUE(parsed.setAddress(address)) << address.toStdString();
        EXPECT_EQ(parsed.protocol(), QAbstractSocket::IPv4Protocol) << address.toStdString();
    }
}
