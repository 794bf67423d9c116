// The all-store screens' figures and texts without windows: suggested
// orders, turnover and sales rates, gross profit, footers, the exclusion
// condition, the export headers of each screen and the export's lines.

#include "enquiry/allstore/AllStoreExport.h"
#include "enquiry/allstore/AllStoreFigures.h"
#include "enquiry/allstore/AllStoreScreen.h"
#include "platform/data/Dataset.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace enquiry;

TEST(AllStoreFigures, SuggestedOrderRoundsTheNeedTowardZeroToWholeNormalOrders)
{
    // Available stock is balance plus commitIn less commitOut, and an order is suggested only when
    // it is not above the reorder level. The need is max less available, cut to whole multiples of
    // normal. In the first case 30 + 5 - 3 = 32, 100 - 32 = 68, 68 / 12 = 5.67, so 5 x 12 = 60.
    const struct {
        const char *type;
        double reorder, normal, max, balance, commitIn, commitOut, expected;
        const char *why;
    } cases[] = {
        {"NM", 40, 12, 100, 30, 5, 3, 60, "available 32, need 68: five packs of 12"},
        {"NM", 40, 12, 100, 40, 0, 0, 60, "available equal to the reorder level still orders"},
        {"NM", 40, 12, 100, 41, 0, 0, 0, "more available than the reorder level"},
        {"SI", 40, 12, 100, 30, 5, 3, 0, "non-inventory item"},
        {"HM", 40, 12, 100, 30, 5, 3, 0, "package item"},
        {"NM", 40, 0, 100, 30, 5, 3, 0, "no normal order quantity"},
        {"NM", 40, 12, 20, 30, 0, 0, 0, "need -10 rounds toward zero to 0"},
        {"NM", 60, 12, 20, 50, 0, 0, -24, "need -30 rounds toward zero to -24"},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(suggestedOrder({c.type, c.reorder, c.normal, c.max}, {c.balance, c.commitIn, c.commitOut}),
                         c.expected)
            << c.why;
}

TEST(AllStoreFigures, TurnoverAndSalesTurnRates)
{
    // The rate is out as a percentage of in, but only when in is above zero. With nothing or less
    // than nothing in, stock that went out still counts as 100, as for -5 in and 4 out.
    const struct {
        double in, out, rate;
    } turns[] = {{10, 4, 40}, {0, 4, 100}, {10, 0, 0}, {0, 0, 0}, {-5, 4, 100}};
    for (const auto &t : turns)
        EXPECT_DOUBLE_EQ(turnRate(t.in, t.out), t.rate) << t.in << " in, " << t.out << " out";
    // Unlike turnRate, only an in of exactly zero is a special case here. A negative in is divided
    // as it stands, so 2 sold against -4 gives -50.
    const struct {
        double in, sold, rate;
    } sales[] = {{0, 3, 100}, {0, 0, 0}, {-4, 2, -50}, {8, 2, 25}};
    for (const auto &s : sales)
        EXPECT_DOUBLE_EQ(salesTurnRate(s.in, s.sold), s.rate) << s.in << " in, " << s.sold << " sold";

    // A package sale counts as out and as sale in the row, but not in the footer's sale.
    PeriodMovement pkg;
    pkg.hmSale = 2;
    EXPECT_DOUBLE_EQ(totalOut(pkg), 2);
    EXPECT_DOUBLE_EQ(totalSale(pkg), 2);
    StoreRowSums sums;
    sums.add(0, 0, 0, 0, 0, 0, pkg);
    const QHash<QString, QString> footer = turnoverFooter(sums);
    EXPECT_EQ(footer.value("TotalSale"), "0");
    EXPECT_EQ(footer.value("TotalOut"), "2");
    // Nothing came in and 2 went out, so the rate falls back to 100 instead of dividing by zero.
    EXPECT_EQ(footer.value("TotalRate"), "100.00");
    EXPECT_EQ(footer.value("StoreDesc"), "Record : 1");
}

TEST(AllStoreFigures, TurnoverFooterSumsTheStoreRows)
{
    PeriodMovement a, b;
    // Each field falls into one footer figure. In takes 10 + 2 from the first store and 6 - 2 from
    // the second, so a negative adjustment lowers it to 16 and does not raise out.
    a.receive = 10, a.trfIn = 2, a.trfOut = 3, a.sale = 4, a.delivery = 1;
    b.inbound = 6, b.adjust = -2, b.returned = 1, b.outbound = 2, b.hmSale = 5;
    StoreRowSums sums;
    sums.add(14, 1.25, 0, 0, 0, 0, a);
    sums.add(-3, 2.5, 0, 0, 0, 0, b);
    const QHash<QString, QString> footer = turnoverFooter(sums);
    EXPECT_EQ(footer.value("StoreDesc"), "Record : 2");
    EXPECT_EQ(footer.value("TotalIn"), "16");
    // The footer's out leaves sales aside: 3 transferred, 1 returned and 5 package sales make 9.
    // The 4 sold, 1 delivered and 2 outbound make up the 7 of TotalSale, so no movement is counted
    // in both.
    EXPECT_EQ(footer.value("TotalOut"), "9") << "returned, transferred out and package sales";
    EXPECT_EQ(footer.value("TotalSale"), "7") << "sales, deliveries and outbound billing";
    // Both rates are taken from the summed quantities, not averaged over stores: 7 / 16 = 43.75
    // here and 9 / 16 = 56.25 for TotalRate.
    EXPECT_EQ(footer.value("TotalSaleRate"), "43.75");
    EXPECT_EQ(footer.value("TotalRate"), "56.25");
    EXPECT_EQ(footer.value("S_BALANCE"), "11");
    // Value is summed store by store at each store's own cost, 17.50 - 7.50, and a negative
    // balance takes value away.
    EXPECT_EQ(footer.value("BalVal"), "10.00") << "14 at 1.25 less 3 at 2.50";
    // With no rows added, the rates must still come out as a plain zero and not as a division by
    // zero.
    const QHash<QString, QString> none = turnoverFooter({});
    EXPECT_EQ(none.value("StoreDesc"), "Record : 0");
    EXPECT_EQ(none.value("TotalIn"), "0");
    EXPECT_EQ(none.value("TotalRate"), "0.00");
}

TEST(AllStoreFigures, GrossProfitMarkupAndMargin)
{
    // Markup is profit over cost and margin is profit over amount, both in percent. Each is 0 when
    // its own divisor is 0, so 80 sold at no cost has markup 0 but margin 100, and 40 of cost with
    // no sales has markup -100 but margin 0.
    const struct {
        double amount, cost, profit, markup, margin;
    } cases[] = {{150, 100, 50, 50, 100.0 / 3}, {80, 0, 80, 0, 100}, {0, 40, -40, -100, 0}, {0, 0, 0, 0, 0}};
    for (const auto &c : cases) {
        const SalesProfit p = salesProfit(c.amount, c.cost);
        EXPECT_DOUBLE_EQ(p.profit, c.profit) << c.amount << " / " << c.cost;
        EXPECT_DOUBLE_EQ(p.markup, c.markup) << c.amount << " / " << c.cost;
        EXPECT_DOUBLE_EQ(p.margin, c.margin) << c.amount << " / " << c.cost;
    }
}

TEST(AllStoreFigures, TotalsAreCurrencyValuesWithTheTransits)
{
    StoreRowSums sums;
    sums.add(30, 1.23456, 5, 3, 4, 2, {});
    sums.add(50, 2, 0, 1, 0, 6, {});
    const ItemTotals t = itemTotals(sums);
    EXPECT_DOUBLE_EQ(t.balance, 80);
    // Rounding comes after the multiplication: 30 x 1.23456 = 37.0368. Rounding the cost to 1.2346
    // first would give 37.038 and a total of 137.038.
    EXPECT_DOUBLE_EQ(t.value, 137.0368) << "30 x 1.23456 + 100, to four decimals";
    EXPECT_DOUBLE_EQ(t.commitOut, 4);
    EXPECT_DOUBLE_EQ(t.warehouseBalance, 72);
    EXPECT_DOUBLE_EQ(t.estimatedBalance, 76);
}

TEST(AllStoreFigures, ExclusionQuotesEveryStoreCode)
{
    // No codes give an empty text rather than a condition, so a caller must not join it to others
    // with "and" unchecked.
    EXPECT_EQ(exclusionCondition({}), "");
    EXPECT_EQ(exclusionCondition({"A"}), "S_Store<>'A'");
    EXPECT_EQ(exclusionCondition({"A", "B"}), "S_Store<>'A' and S_Store<>'B'");
    // A quote inside a code is doubled, so the whole code stays one literal and cannot end the
    // condition early.
    EXPECT_EQ(exclusionCondition({"X' or '1'='1"}), "S_Store<>'X'' or ''1''=''1'");
}

TEST(AllStoreExport, HeadersOfEachScreen)
{
    // Headers are compared to the character, including the padding blanks and the closing comma.
    // In the screens listed both ways, the latest flag changes just the cost title, from Avg.Cost
    // to Latest Cost, while the number and order of columns stay the same. Titles can repeat, as
    // G.Profit does on the sales screen, so a column is identified by its position.
    const struct {
        const AllStoreScreen &screen;
        bool latest;
        const char *header;
    } cases[] = {
        {stockAreaScreen(), false,
         "Sku Code, Sku Description,Store,Description,      Balance,    Commit In,  Commit Out,     Avg.Cost,"
         "     L.P.Cost,L.P.Date,L.S.Date, Sugg.Order,     Estimate,"},
        {stockAreaScreen(), true,
         "Sku Code, Sku Description,Store,Description,      Balance,    Commit In,  Commit Out, Latest Cost,"
         "     L.P.Cost,L.P.Date,L.S.Date, Sugg.Order,     Estimate,"},
        {stockPerfScreen(), false,
         "Sku Code, Sku Description,Store,Description,      Opening,       Deliver,      Receive,         Adjust,"
         "        Return,          Trf.In,       Trf.Out,  Direct Sale,     Pkg.Sale,       Prod.In,     Prod.Out,"
         "           Lost,Billing Inbound,Billing Outbound,       Closing,     Avg.Cost,         Value,"},
        {stockPerfScreen(), true,
         "Sku Code, Sku Description,Store,Description,      Opening,       Deliver,      Receive,         Adjust,"
         "        Return,          Trf.In,       Trf.Out,  Direct Sale,     Pkg.Sale,       Prod.In,     Prod.Out,"
         "           Lost,Billing Inbound,Billing Outbound,       Closing, Latest Cost,         Value,"},
        {stockSaleScreen(), false,
         "Sku Code, Sku Description,Store,Description,     Avg.Cost,      Balance,         Value,    Sales Qty,"
         "  Sales Cost,   Sales Amt,      Pkg.Qty,       G.Profit,   G.Profit %,       G.Profit, G.Margin %,"
         "L.S.Date,"},
        {stockTurnScreen(), false,
         "Sku Code, Sku Description,Store,Description,     Total In,Total Sale,Sales Turn%,    Balance,"
         "   Total Out, Turn (%),   Avg.Cost,        Value,L.P.Date,L.S.Date,"},
        {stockTurnScreen(), true,
         "Sku Code, Sku Description,Store,Description,     Total In,Total Sale,Sales Turn%,    Balance,"
         "   Total Out, Turn (%),Latest Cost,        Value,L.P.Date,L.S.Date,"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exportHeader(c.screen, c.latest), QString::fromLatin1(c.header))
            << c.screen.frame.caption.toStdString() << (c.latest ? " (LATEST)" : "");
}

TEST(AllStoreExport, FileNamesAndMessagesOfEachGrid)
{
    const QList<PeriodTab> &tabs = stockTurnScreen().periods;
    QStringList names, messages;
    for (const PeriodTab &t : tabs) {
        names << exportFileName(t, "P1");
        messages << exportMessage(t, "P1");
    }
    EXPECT_EQ(names, (QStringList{"P1-MTD.csv", "P1-LM.csv", "P1-YTD.csv", "P1-LY.csv"}));
    // The messages name the period and leave out the item code, unlike the file names. The
    // comparison covers the first three tabs.
    EXPECT_EQ(messages.mid(0, 3), (QStringList{"Month To-Date ExcelOut done.", "Last month ExcelOut done.",
                                               "Year To-Date ExcelOut done."}));
    EXPECT_EQ(tabs.last().caption, "Last Year");
    // The last tab's caption differs between the turnover and performance screens, so captions
    // belong to the screen and cannot be shared across them.
    EXPECT_EQ(stockPerfScreen().periods.last().caption, "Prior Year");
    const PeriodTab &trac = stockAreaScreen().periods.first();
    EXPECT_EQ(exportFileName(trac, "P1"), "P1-Trac.csv");
    // For this grid the message is built from the item code and the file name's suffix, not from a
    // period name as on the turnover tabs.
    EXPECT_EQ(exportMessage(trac, "P1"), "P1-Trac ExcelOut done.");
}

TEST(AllStoreExport, LinesQuoteTextsAndLeaveEmptyDatesEmpty)
{
    data::ResultSet rows;
    rows.columns = {{"S_STORE", QMetaType::QString, 4}, {"StoreDesc", QMetaType::QString, 40},
                    {"S_BALANCE", QMetaType::Double}, {"S_LPDATE", QMetaType::QDateTime},
                    {"StockLost", QMetaType::Double}};
    // The first row has a comma and quotes inside a text, a date with a time and a negative
    // number. The second has a tiny negative number, a null date and a null number.
    rows.rows = {{"S1", "Hill, \"North\"", 12.345, QDateTime(QDate(2025, 12, 3), QTime(10, 0)), -1.5},
                 {"S2", "Quay", -0.004, QVariant(), QVariant()}};
    data::Dataset d(rows);
    // Puts the cursor on the second row, so the export has to start from the first row by itself
    // and still leave recNo at 2.
    d.last();
    const QStringList lines = exportRows(d, {"S_STORE", "StoreDesc", "S_BALANCE", "S_LPDATE", "StockLost"}, "P,1", "Tea");
    // A text is quoted only when it needs it, with inner quotes doubled, and this applies to the
    // item code as well. Dates lose their time and print as day/month/year. Numbers get two
    // decimals, -0.004 prints without a minus sign, and a null number becomes 0.00 while a null
    // date stays empty. Each line ends with a comma, as the headers do.
    EXPECT_EQ(lines, (QStringList{"\"P,1\",Tea,S1,\"Hill, \"\"North\"\"\",12.35,03/12/2025,-1.50,",
                                  "\"P,1\",Tea,S2,Quay,0.00,,0.00,"}));
    EXPECT_EQ(d.recNo(), 2) << "the rows are read without moving";
    // Every line is closed with CRLF, the last one included.
    EXPECT_EQ(exportText({"a,", "b,"}), QByteArray("a,\r\nb,\r\n"));
}
