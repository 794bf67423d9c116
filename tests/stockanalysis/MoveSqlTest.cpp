// The stock movement figures from their worked examples, the statements
// by period and store choice, the promotion dates and the documents and
// templates of every view and grouping.

#include "stockanalysis/movement/MoveSql.h"
#include "stockanalysis/movement/dlg_StkMoveFilter.h"

#include "TempAppDir.h"
#include "platform/report/TemplateFile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace stockanalysis;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

// Each block fills just the sums it needs in a zeroed array and passes the unit cost and the
// selling price as second and third arguments, so every expected figure can be worked out by hand.
TEST(MoveSql, FiguresOfTheWorkedExamples)
{
    // With all sums and the price at zero, each average and markdown has a zero divisor. The
    // expected result is a plain 0, not infinity or NaN, even though the unit cost is 2.5.
    const MoveSums none{};
    const MoveFigures empty = moveFigures(none, 2.5, 0);
    EXPECT_EQ(empty.bal, 0);
    EXPECT_EQ(empty.avgCost, 0);
    EXPECT_EQ(empty.avgSold, 0);
    EXPECT_EQ(empty.totalPrice, 0);
    EXPECT_EQ(empty.markDownUC, 0);
    EXPECT_EQ(empty.markDownAC, 0);

    MoveSums s{};
    s[14] = 4;      // direct sales
    s[15] = 10;     // at selling price
    s[24] = 10;     // balance
    s[25] = 12.34;  // at average cost
    s[22] = 2;      // lost
    const MoveFigures f = moveFigures(s, 1.23456, 2);
    // Average sold price is value over quantity: s[15] / s[14] = 10 / 4 = 2.5.
    EXPECT_DOUBLE_EQ(f.avgSold, 2.5);
    // Average cost is the balance value over the balance: 12.34 / 10 = 1.234.
    EXPECT_DOUBLE_EQ(f.avgCost, 1.234);
    // The unit cost is first rounded to four decimals, 1.2346, and then multiplied by the balance
    // of 10. The next line uses the full 1.23456, so the two figures differ in the last digits.
    EXPECT_DOUBLE_EQ(f.uCostVal, 12.346) << "the unit cost taken as a currency";
    EXPECT_DOUBLE_EQ(f.balValCost, 12.3456) << "the unit cost used whole";
    EXPECT_DOUBLE_EQ(f.lostValCost, 2.46912);
    // Markdown is the share of the selling price left above cost, in percent. This one takes the
    // rounded unit cost and gives about 38.27; the next takes the average cost of 1.234 and gives
    // 38.3.
    EXPECT_DOUBLE_EQ(f.markDownUC, (2 - 1.2346) / 2 * 100);
    EXPECT_DOUBLE_EQ(f.markDownAC, (2 - 1.234) / 2 * 100);
    EXPECT_DOUBLE_EQ(f.totalPrice, 20);

    // A value of 5 without any balance must not be divided by zero. Average cost falls back to 0,
    // and the markdown at a price of 4 is then (4 - 0) / 4 * 100 = 100.
    MoveSums zero{};
    zero[25] = 5;
    const MoveFigures noBalance = moveFigures(zero, 1, 4);
    EXPECT_EQ(noBalance.avgCost, 0);
    EXPECT_DOUBLE_EQ(noBalance.markDownAC, 100);
    // In ten-thousandths, 1.00005 lies halfway between 10000 and 10001 and goes to the even 10000,
    // while 1.00015 lies between 10001 and 10002 and goes up to 10002.
    EXPECT_DOUBLE_EQ(moveCurrency(1.00005), 1.0) << "halves to even";
    EXPECT_DOUBLE_EQ(moveCurrency(1.00015), 1.0002);
}

TEST(MoveSql, SumsAndItemsByPeriodAndStoreChoice)
{
    // The quote in S'1 shows that codes are escaped by doubling it. For a region the statements
    // use the list of stores, not the region code N.
    const StoreChoice all{StoreScope::All, {}, {}};
    const StoreChoice store{StoreScope::Store, "S'1", {}};
    const StoreChoice region{StoreScope::Region, "N", {"S01", "S02"}};
    EXPECT_TRUE(moveSumsSql(MovePeriod::MonthToDate, store)
                    .startsWith("Select S_PluLinkID, sum(S_OpenBal), sum(S_OpenBal_Cost), sum(S_Delivery), "));
    // The tail is compared down to the line breaks, so a change in spacing or letter case of the
    // statement fails here.
    EXPECT_TRUE(moveSumsSql(MovePeriod::MonthToDate, store)
                    .endsWith("sum((S_Balance_Prev - S_StkTake) * S_AvgCost), sum(S_Balance), "
                              "sum(S_Balance*S_AvgCost), Sum(S_INBOUND), Sum(S_INBOUND_AMT), Sum(S_INBOUND_COST), "
                              "Sum(S_OUTBOUND), Sum(S_OUTBOUND_AMT), Sum(S_OUTBOUND_COST) from Stk_Movement\r\n"
                              "where (S_Store = 'S''1')\r\nGroup By S_PluLinkID"));
    // Last year changes both the table and the column names: opening balance and outbound come
    // from S_Y columns of Stk_Movement_LYr.
    const QString lastYear = moveSumsSql(MovePeriod::LastYear, region);
    EXPECT_TRUE(lastYear.contains("sum(S_YOpenBal), ")) << lastYear.toStdString();
    EXPECT_TRUE(lastYear.contains("S_YOUTBOUND - S_Balance)"));
    EXPECT_TRUE(lastYear.contains("from Stk_Movement_LYr\r\nwhere (S_Store In ('S01','S02'))"));
    // For all stores the where line is left out altogether, so the grouping follows the table name
    // directly.
    EXPECT_TRUE(moveSumsSql(MovePeriod::LastMonth, all).endsWith("from Stk_Movement_LMth\r\nGroup By S_PluLinkID"));

    // Sort choice 2 orders by M_Alu within the category. The caller's restriction is joined with
    // "and" after the two excluded item types.
    const QString items = moveItemsSql(MoveGroup::Category, 2, "(Mas.M_Brand In ('B1'))");
    EXPECT_TRUE(items.endsWith("From Mas_Stock Mas\r\nWhere (Mas.M_Type <> 'SI') and (Mas.M_Type <> 'HM') "
                               "and (Mas.M_Brand In ('B1'))\r\nOrder By \r\nMas.M_Category,Mas.M_Alu,Mas.M_PluLinkID"))
        << items.toStdString();
    // The supplier grouping reads Mas_Stock_Supp and has no type exclusions, so an empty
    // restriction leaves no where line. Sort choice 3 adds only the link ID after the supplier.
    const QString supp = moveItemsSql(MoveGroup::Supplier, 3, {});
    EXPECT_TRUE(supp.startsWith("Select Mas.M_Supplier, Mas.M_Plucode"));
    EXPECT_TRUE(supp.endsWith("From Mas_Stock_Supp Mas\r\nOrder By \r\nMas.M_Supplier,Mas.M_PluLinkID"))
        << supp.toStdString();
    EXPECT_EQ(moveKeysSql(region), "Select Distinct S_PluLinkID From Stk_Movement\r\nwhere (S_Store In ('S01','S02'))");
    EXPECT_EQ(moveKeysSql(all), "Select Distinct S_PluLinkID From Stk_Movement");
    EXPECT_EQ(moveOrderBy(MoveGroup::DefaultSupplier, 1), "Mas.M_Default_Supplier, Mas.M_Desc,Mas.M_PluLinkID");
    // One row is enough to show that the chosen store has movement in the period, hence First 1.
    EXPECT_EQ(moveCheckSql(MovePeriod::LastMonth, store),
              "Select First 1 S_Store From Stk_Movement_LMth Where (S_Store = 'S''1')");
    // A quantity of 1 of 1 keeps the plain single-unit price and leaves out multi-buy offers on
    // the same level.
    EXPECT_EQ(movePriceSql(true, "L'1"), "Select M_PluLinkID, M_Price From Mas_Stock_Price\r\nWhere M_Level = 'L''1' "
                                         "and M_Qty = 1 and M_OfQty = 1\r\nOrder By M_PluLinkID");
    // With the first argument false the given level L1 is not used; the statement keeps its form
    // with a fixed level in its place.
    EXPECT_TRUE(movePriceSql(false, "L1").contains("M_Level = 'XXXXXX'"));
}

// The current date is passed in, so the cases don't depend on the day the test runs. They cover a
// last month that falls in the previous year and February with 28 and 29 days.
TEST(MoveSql, PromotionDatesAndStores)
{
    const struct {
        MovePeriod period;
        QDate today, from, to;
    } cases[] = {
        {MovePeriod::MonthToDate, {2026, 3, 14}, {2026, 3, 1}, {2026, 3, 14}},
        {MovePeriod::YearToDate, {2026, 3, 14}, {2026, 1, 1}, {2026, 3, 14}},
        {MovePeriod::LastMonth, {2026, 1, 9}, {2025, 12, 1}, {2025, 12, 31}},
        {MovePeriod::LastMonth, {2024, 3, 9}, {2024, 2, 1}, {2024, 2, 29}},
        {MovePeriod::LastMonth, {2023, 3, 9}, {2023, 2, 1}, {2023, 2, 28}},
        {MovePeriod::LastYear, {2026, 3, 14}, {2025, 1, 1}, {2025, 12, 31}},
    };
    for (const auto &c : cases) {
        const DateRange r = promotionRange(c.period, c.today);
        EXPECT_EQ(r.from, c.from);
        EXPECT_EQ(r.to, c.to);
    }
    EXPECT_EQ(daysInMonthText(2, 2100), "29") << "no century rule";
    // The end date is inclusive for the caller but becomes an exclusive limit one day later: the
    // 14th turns into "before 03/15/2026". Dates are written month first.
    const QString region = promotionSql({StoreScope::Region, "N", {"S01", "S'2"}}, {{2026, 3, 1}, {2026, 3, 14}});
    EXPECT_TRUE(region.contains("WHERE SDTL_STATUS='NS' AND SDTL_STORE IN ('S01','S''2') AND SDTL_CLOSEDATE>="
                                "'03/01/2026' AND SDTL_CLOSEDATE<'03/15/2026' AND SDTL_PLULINKID=''"))
        << region.toStdString();
    EXPECT_FALSE(promotionSql({StoreScope::All, {}, {}}, {{2026, 3, 1}, {2026, 3, 14}}).contains("SDTL_STORE IN"));
}

TEST(MoveSql, DocumentsAndTemplatesOfEveryViewAndGrouping)
{
    // This must stop the test on a wrong count, because row 5 is read by index just below.
    ASSERT_EQ(moveReports().size(), 6);
    const MoveReportRow &brand = moveReports().at(0);
    const MoveReportRow &ds = moveReports().at(5);
    const struct {
        const MoveReportRow &row;
        MoveView view;
        const char *doc, *base, *layouts;
    } cases[] = {
        {brand, MoveView::Quantity, "Stock Movement By Brand - Quantity", "Stock Movement By Brand - Quantity",
         "Stock Movement By Brand - Quantity"},
        {brand, MoveView::QuantityAndAmount, "Stock Movement By Brand.rtm", "Stock Movement By Brand",
         "Stock Movement By Brand.rtm"},
        {ds, MoveView::Amount, "Stock Movement By Default Supplier - Amount", "Stock Movement By DSupplier - Amount",
         "Stock Movement By DSupplier - Amount"},
    };
    // Document name and template base differ in two ways: the combined view's document name ends
    // in .rtm while its base does not, and the default supplier is shortened to DSupplier in the
    // file names only.
    for (const auto &c : cases) {
        const MoveDocument d = moveDocument(c.row, c.view);
        EXPECT_EQ(d.docName, c.doc);
        EXPECT_EQ(d.templateBase, c.base);
        EXPECT_EQ(d.layoutBase, c.layouts);
    }
    EXPECT_EQ(ds.formName, "dlgStkMoveDS");
    EXPECT_EQ(ds.shortName, "StkMoveB") << "the default-supplier dialog keeps the brand dialog's names";
    // Every report row is paired with all three views, 6 × 3 = 18 template files. An assertion
    // that fails on a missing file ends the whole test, leaving later templates unchecked.
    for (const MoveReportRow &row : moveReports())
        for (MoveView view : {MoveView::Quantity, MoveView::Amount, MoveView::QuantityAndAmount}) {
            const QString path = testing_support::sourceDir() + "/templates/analysis/" +
                                 moveDocument(row, view).templateBase + ".rtm";
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            // Parsing proves the syntax; the searches below work on the raw text and prove that
            // the expected objects are there.
            EXPECT_NO_THROW(report::parseTemplate(text.toUtf8(), path));
            // The closing line feed makes each name match whole, so ppDBText16 is not satisfied by
            // a longer name that starts the same way.
            QStringList names{"report ppR" + row.shortName + "\n", "field = " + row.groupField + "\n",
                              "field = " + row.groupText + "\n", "onCalc = ppVPeriodCalc", "onCalc = ppVariable3Calc",
                              "dbtext ppDBText16\n", "calc ppDBCalc50\n", "memo ppMemo1\n"};
            // Quantity fields are needed unless the view is amounts only, and amount fields unless
            // it is quantities only, so the combined view must have both sets.
            if (view != MoveView::Amount)
                names << "dbtext ppDBText32\n" << "calc ppDBCTotalBalA\n";
            if (view != MoveView::Quantity)
                names << "dbtext ppDBText33\n" << "calc ppDBCTotalBalValA\n";
            if (row.promotions)
                names << "pipeline = ppDBSalesDisc\n";
            for (const QString &name : names)
                EXPECT_TRUE(text.contains(name)) << path.toStdString() << ": " << name.toStdString();
            // This works in both directions: a report without promotions must not mention the
            // pipeline at all.
            EXPECT_EQ(text.contains("ppDBSalesDisc"), row.promotions);
        }
}
