// Date texts, strict parsing, date pictures and the fixable clock.

#include "platform/core/DateFormat.h"

#include <gtest/gtest.h>

using namespace platform;

// Pins the exact text of dates and times in both directions: fixed formats, parsing of typed
// dates, and pictures in the Delphi style. The parsing and picture tests are tables, so a new case
// is one more row. The last test replaces the clock shared by now() and today(), and has to free
// it again before it ends.
TEST(DateFormat, FixedTexts)
{
    const QDate d(2024, 3, 5);
    EXPECT_EQ(shortDateText(d), "05/03/2024");
    EXPECT_EQ(timeText(QTime(9, 5, 7)), "09:05:07");
    EXPECT_EQ(shortDateText(QDate()), "");
    // The ends of four-digit years, and beyond them Qt's own text.
    EXPECT_EQ(shortDateText(QDate(1, 1, 9)), "09/01/0001");
    EXPECT_EQ(shortDateText(QDate(9999, 12, 31)), "31/12/9999");
    // Compared with Qt's own result instead of a literal, so the test does not fix how Qt writes a
    // five-digit year.
    EXPECT_EQ(shortDateText(QDate(10000, 1, 2)), QDate(10000, 1, 2).toString(QStringLiteral("dd/MM/yyyy")));
}

TEST(DateFormat, ParsesDayMonthYearStrictly)
{
    struct Case {
        const char *text;
        QDate expected;  // invalid: refused
    } cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {" 31/12/1999 ", QDate(1999, 12, 31)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", QDate()},
        {"31/04/2024", QDate()},
        {"13/13/2024", QDate()},
        {"2024-03-05", QDate()},
        {"05/03/24", QDate()},
        {"05/03/2024x", QDate()},
        {"05-03-2024", QDate()},
        {"", QDate()},
    };
    // Validity is compared for each row, but the date only where one is expected; a refused text
    // just has to give an invalid date.
    for (const auto &c : cases) {
        const QDate got = parseShortDate(c.text);
        EXPECT_EQ(got.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            EXPECT_EQ(got, c.expected) << c.text;
        }
    }
    // Both ways: every day of a leap year survives formatting and parsing.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        ASSERT_EQ(parseShortDate(shortDateText(d)), d);
}

TEST(DateFormat, DelphiPictures)
{
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 45));  // a Tuesday
    // Half past midnight shows the 12-hour rule: hour 0 prints as 12 with AM, and as 00 without a
    // marker.
    const QDateTime night(QDate(2024, 12, 25), QTime(0, 30, 0));
    struct Case {
        const char *picture;
        const QDateTime &value;
        const char *expected;
    } cases[] = {
        {"dd/mm/yyyy", afternoon, "05/03/2024"},
        {"d/m/yy", afternoon, "5/3/24"},
        {"yyyymmdd", afternoon, "20240305"},
        {"yyMMdd", afternoon, "240305"},
        {"mmm yyyy", afternoon, "Mar 2024"},
        {"dddd, d mmmm", afternoon, "Tuesday, 5 March"},
        {"ddd", night, "Wed"},
        {"hh:nn:ss", afternoon, "14:07:09"},
        {"hh:mm", afternoon, "14:07"},         // m after h: minutes
        {"hh:nn mm", afternoon, "14:07 03"},   // not after h: month
        {"h:nn am/pm", afternoon, "2:07 pm"},
        {"hh:nn AM/PM", night, "12:30 AM"},
        {"h a/p", afternoon, "2 p"},
        {"hh ampm", afternoon, "02 PM"},
        {"ss.zzz", afternoon, "09.045"},
        {"'Date:' dd \"at\" hh", afternoon, "Date: 05 at 14"},
        {"yyyy-mm-dd", afternoon, "2024-03-05"},
        {"ddddd", afternoon, "05/03/2024"},
        {"c", night, "25/12/2024 00:30:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDateTime(c.picture, c.value), QString(c.expected)) << c.picture;
    // An invalid value gives an empty text whatever the picture asks for.
    EXPECT_EQ(formatDateTime("dd/mm/yyyy", QDateTime()), "");
}

// The clock runs on its own until a test fixes it, and runs again once freed.
TEST(DateFormat, ClockIsRealUntilFixed)
{
    // The system time is taken before and after the call, so now() can be checked without knowing
    // the exact moment.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime real = now();
    EXPECT_GE(real, before);
    EXPECT_LE(real, QDateTime::currentDateTime());

    const QDateTime moment(QDate(2026, 3, 18), QTime(9, 41, 7));
    setFixedNow(moment);
    EXPECT_EQ(now(), moment);
    EXPECT_EQ(today(), QDate(2026, 3, 18));
    // An empty value frees the clock. Left fixed, it would hand the same moment to later tests in
    // this process.
    setFixedNow({});
    EXPECT_GE(now(), real);
}
