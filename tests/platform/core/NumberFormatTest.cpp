// Number pictures and the decimals they show.

#include "platform/core/NumberFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

using platform::formatFloat;
using platform::pictureDecimals;

// Fixes how a picture turns a number into text and how many decimals a picture shows. Each test
// walks a table, so a further rule needs only another row. The rows show that the section is
// chosen by the rounded value, not by the value passed in.
TEST(NumberFormat, Pictures)
{
    // A locale with "," decimals must change nothing.
    const QLocale previous;
    // The default locale belongs to the whole process, so the previous one is kept and put back at
    // the end of the test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under "#,##0.00;;Zero", 0.004 rounds to 0.00 and takes the third section, giving "Zero". In
    // the same way -0.001 under the bracketed picture gives "0.00" without brackets.
    struct Case {
        const char *picture;
        double value;
        const char *expected;
    } cases[] = {
        {"0.00", 2.675, "2.68"},  // half away from zero on the decimal value
        {"0.00", -2.675, "-2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.0", 1.15 * 3, "3.5"},  // 3.4499999999999997 in binary
        {"0", 0.5, "1"},
        {"0", -0.5, "-1"},
        {"0.00", -0.004, "0.00"},  // rounds to zero: no "-"
        {"0.000", 1234.5, "1234.500"},
        {"0.0000", 0.12345, "0.1235"},
        {"#0.00", 0.5, "0.50"},
        {"#0.00", 12345.678, "12345.68"},
        {"000", 7, "007"},
        {"000", -7, "-007"},
        {"000", 1234, "1234"},
        {"0000000000", 123, "0000000123"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234567.891, "-1,234,567.89"},
        {"#,##0.00", 0.5, "0.50"},
        {",0.00", 1234567, "1,234,567.00"},
        {"#,0", 1e15, "1,000,000,000,000,000"},
        {"#,0.00;-#,0.00", 1234567.891, "1,234,567.89"},
        {"#,0.00;-#,0.00", -1234.5, "-1,234.50"},
        {"#,0.00;-#,0.00", 0, "0.00"},
        {"#,0;-#,0", -999.5, "-1,000"},
        {"#,##0.00;(#,##0.00)", -1234, "(1,234.00)"},
        {"#,##0.00;(#,##0.00)", -0.001, "0.00"},
        {"#,##0.00;;Zero", -1234, "-1,234.00"},  // empty negative section
        {"#,##0.00;;Zero", 0, "Zero"},
        {"#,##0.00;;Zero", 0.004, "Zero"},
        {"#.##", 0.5, ".5"},
        {"#.##", 1234, "1234"},
        {"#.##", 0, ""},
        {"#", 0, ""},
        {"#0.00######", 1.5, "1.50"},
        {"#0.00######", 1.123456789, "1.12345679"},
        {"\"$\"#,0.00", 1234.5, "$1,234.50"},
        {"'Total: '0.0", 3.45, "Total: 3.5"},
        {"0.00 'kg'", 2, "2.00 kg"},
        {"00-00", 1234, "12-34"},
        {"", 0.1 + 0.2, "0.3"},  // general format
        {"", 1234.5, "1234.5"},
        {"", -2, "-2"},
        {"", 1e20, "1E20"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatFloat(c.picture, c.value), QString(c.expected)) << c.picture << " " << c.value;
    QLocale::setDefault(previous);
}

TEST(NumberFormat, PictureDecimals)
{
    // Sections do not add up: "#,0.00;-#,0.00" gives 2, not 4. With two points only the places
    // after the last one count, so "0.0.00" gives 2, not 3.
    const std::pair<const char *, int> cases[] = {
        {"0.00", 2}, {"0.000", 3}, {"0.0000", 4}, {"#,0;-#,0", 0}, {"#,0.00;-#,0.00", 2}, {"", 0}, {"0.", 0}, {"#,##0.0", 1}, {"0.0.00", 2},
    };
    for (const auto &[picture, decimals] : cases)
        EXPECT_EQ(pictureDecimals(picture), decimals) << picture;
}
