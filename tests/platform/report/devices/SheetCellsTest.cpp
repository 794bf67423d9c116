// Worksheet cells from rendered pages, page file names and page ranges.

#include "platform/report/FileDevice.h"
#include "platform/report/devices/DeviceFiles.h"
#include "platform/report/devices/SheetCells.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

TextItem textAt(int x, int y, const QString &s, QVariant value = {})
{
    TextItem t;
    t.rect = QRect(x, y, 600, 180);
    t.text = s;
    t.value = value;
    return t;
}

}  // namespace

TEST(SheetNumber, ReadsPlainAndGroupedNumbersButKeepsCodesAsText)
{
    struct Case {
        const char *text;
        QVariant value;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1,234.50", {}, 1234.5},
        {"-12.00", {}, -12},
        {" 42 ", {}, 42},
        {"0.50", {}, 0.5},
        {"1,234,567", {}, 1234567},
        {"00123", {}, std::nullopt},   // a code: leading zeros stay
        {"007.5", {}, std::nullopt},
        {"1,23", {}, std::nullopt},    // not a thousands grouping
        {"12a", {}, std::nullopt},
        {"1e5", {}, std::nullopt},
        {"", {}, std::nullopt},
        {"n/a", 3.25, 3.25},           // the typed value wins over the text
        {"00123", QStringLiteral("00123"), std::nullopt},  // a text value is no number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sheetNumber(textAt(0, 0, QString::fromUtf8(c.text), c.value)), c.expected);
    }
}

TEST(SheetCells, PlacesTextsByPositionAndContinuesPagesDownward)
{
    Page one;
    one.items = {textAt(0, 100, "A"), textAt(1400, 130, "C"),  // 30 mils apart: one row
                 textAt(700, 100, "B"), textAt(0, 300, "D")};
    one.items.append(LineItem{});  // not a text: ignored
    one.items.append(textAt(700, 300, "   "));  // blank: no cell
    Page two;
    two.items = {textAt(0, 100, "E"), textAt(100, 100, "F")};  // same cell: F moves right

    PageList report;
    report.pages.append(one);
    report.pages.append(two);
    const SheetCells sheet = layoutSheetCells(report, selectPages(report, 0, 0), 16934);
    QStringList placed;
    for (const SheetCell &c : sheet.cells)
        placed << QStringLiteral("%1:%2:%3").arg(c.row).arg(c.column).arg(c.text);
    EXPECT_EQ(placed, QStringList({"0:0:A", "0:1:B", "0:2:C", "1:0:D", "2:0:E", "2:1:F"}));
    EXPECT_EQ(sheet.rowCount, 3);
    EXPECT_EQ(sheet.columnCount, 3);

    // A wider spacing folds A and B into one column; B moves to the next.
    const PageRange pageOne = selectPages(report, 1, 1);
    const SheetCells wide = layoutSheetCells(report, pageOne, 50000);
    EXPECT_EQ(wide.cells[1].column, 1);
    EXPECT_EQ(wide.cells[2].column, 2);  // C at 1400 mils = 35560 / 50000 -> column 0, taken twice

    EXPECT_THROW(layoutSheetCells(report, pageOne, 0), DeviceError);
}

TEST(DeviceFiles, NamesThePagesAfterTheFirst)
{
    EXPECT_EQ(pageFileName("/out/report.html", 0), "/out/report.html");
    EXPECT_EQ(pageFileName("/out/report.html", 1), "/out/report2.html");
    EXPECT_EQ(pageFileName("/out/v1.2/report.png", 9), "/out/v1.2/report10.png");
    EXPECT_EQ(pageFileName("/out/report", 2), "/out/report3");
}

TEST(DeviceFiles, SelectsThePageRangeAndRefusesAnEmptyOne)
{
    PageList list;
    for (int i = 0; i < 3; ++i)
        list.pages.append(Page{});
    EXPECT_EQ(selectPages(list, 0, 0).count(), 3);
    EXPECT_EQ(selectPages(list, 2, 0).first, 1);
    EXPECT_EQ(selectPages(list, 2, 9).count(), 2);  // the end is clipped to the report
    EXPECT_THROW(selectPages(list, 4, 0), DeviceError);
    EXPECT_THROW(selectPages(list, 3, 2), DeviceError);
    EXPECT_THROW(selectPages(PageList{}, 0, 0), DeviceError);
}
