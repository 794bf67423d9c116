// The serial-number memo (journals and stock balance print it) and the mix-and-match names.

#include "framework/ItemTexts.h"

#include <gtest/gtest.h>

using framework::serialMemo;
using framework::SerialMemo;

// Serials are trimmed, cut or padded to the width and joined by one space, and the last one in a
// line keeps its padding: at width 4 the line ends in "D4  ". Blank serials, or a width that
// leaves no text, give no lines and no height.
TEST(SerialMemo, PadsCutsPartsAndBreaksEverySoManySerials)
{
    const QStringList five = {"A1", " B2 ", "C3XYZ", "D4", "E5"};
    auto numbered = [](int n) {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QString::number(i);
        return l;
    };
    struct Case {
        const char *name;
        QStringList serials;
        // With perLine 0 the line never breaks; otherwise 9 serials at 4 to a line give lines of
        // 4, 4 and 1.
        int width, perLine;
        QStringList lines;
        double height;
    } cases[] = {
        {"four fill one line", five.mid(0, 4), 4, 4, {"A1   B2   C3XY D4  "}, 0.15},
        {"five take two", five, 4, 4, {"A1   B2   C3XY D4  ", "E5  "}, 0.30},
        {"eight take two", five + QStringList{"F6", "G7", "H8"}, 2, 4, {"A1 B2 C3 D4", "E5 F6 G7 H8"}, 0.30},
        {"none", {}, 4, 4, {}, 0.0},
        {"all blank", {" ", ""}, 4, 4, {}, 0.0},
        {"no break for 0 per line", five, 2, 0, {"A1 B2 C3 D4 E5"}, 0.15},
        {"width 0 cuts all", five, 0, 4, {}, 0.0},
        {"two full lines", numbered(8), 4, 4, {"1   2   3   4   ", "5   6   7   8   "}, 0.30},
        {"a third line begun", numbered(9), 4, 4, {"1   2   3   4   ", "5   6   7   8   ", "9   "}, 0.45},
        {"one to a line", numbered(2), 4, 1, {"1   ", "2   "}, 0.30},
        {"cut and padded", {"ABCDEFG", " X "}, 4, 4, {"ABCD X   "}, 0.15},
        {"as long as the width", {"SN01", "SN02", "SN03"}, 4, 2, {"SN01 SN02", "SN03"}, 0.30},
    };
    for (const Case &c : cases) {
        const SerialMemo memo = serialMemo(c.serials, c.width, c.perLine);
        EXPECT_EQ(memo.lines, c.lines) << c.name;
        // A line takes 0.15 inch. 3 * 0.15 is not exactly 0.45 in binary, so the heights are
        // compared with a small tolerance.
        EXPECT_DOUBLE_EQ(memo.heightInches, c.height) << c.name;
    }
}
