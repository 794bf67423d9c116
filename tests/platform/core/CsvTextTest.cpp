// CSV fields: only the texts that would split a line or a column are quoted.

#include "platform/core/CsvText.h"

#include <gtest/gtest.h>

// Runs a table of texts through csvField() with its default separator, then switches to a tab to
// show that the separator in use decides what is quoted.
TEST(CsvField, QuotesOnlyTheFieldsThatWouldSplit)
{
    const struct {
        const char *text, *expected;
    } cases[] = {
        {"Harbour", "Harbour"},
        {"", ""},
        {"     Avg.Cost", "     Avg.Cost"},
        {"Tea, green", "\"Tea, green\""},
        {"12\" pan", "\"12\"\" pan\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"tab\there", "tab\there"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::csvField(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
    // With a tab as separator the roles swap: the tab now needs quotes and the comma stays bare.
    EXPECT_EQ(platform::csvField(QStringLiteral("a\tb"), QLatin1Char('\t')), QStringLiteral("\"a\tb\""));
    EXPECT_EQ(platform::csvField(QStringLiteral("a,b"), QLatin1Char('\t')), QStringLiteral("a,b"));
}
