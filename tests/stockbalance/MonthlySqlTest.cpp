// The monthly calculation's SQL texts, range and year checks, the
// statement's figures, CSV texts and default template, without a database.

#include "stockbalance/monthly/MonthCalcSql.h"
#include "stockbalance/monthly/MonthFigures.h"

#include "TempAppDir.h"
#include "platform/report/Model.h"
#include "platform/report/TemplateFile.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace stockbalance::monthly;

namespace {

// Checks the text builders and arithmetic of the monthly calculation by comparing strings and
// numbers. One fixed set of choices, July 2026 with the codes 007, 008 and HQ01, feeds the select
// builders, and a test varies the store or the codes on its own copy. The write statements take
// their month, year and figures as plain arguments. The figures tests work from a map of column
// values and from the list of statement lines, which the template test then looks up in the report
// template.
CalcChoices july(const QString &store = {})
{
    // The values go in by position, so reordering the fields of CalcChoices could silently swap
    // the codes: 007 must land in the own-use select, 008 in the broken-stock one and HQ01 in the
    // transfer conditions.
    return {QDate(2026, 7, 1), QDate(2026, 7, 31), store, "007", "008", "HQ01"};
}

}  // namespace

// The date TO, 31 July, turns into an exclusive bound one day later, s_date<'08/01/2026', so rows
// stamped with a time on the last day still count. Dates are written month first.
TEST(MonthlySql, StoreAndAllStoresFormsOfALedgerKind)
{
    // Without a store there is no store condition, but the grouping stays and yields one row per
    // store.
    EXPECT_EQ(receiveSql(july()).toStdString(),
              " Select s_store S_STORE, Sum(s_qty) S_QTY, Sum(S_CostTotal) S_COST, Sum(S_Total) S_AMT from stk_sledger"
              " where s_document='R' and s_date>='07/01/2026' and s_date<'08/01/2026' and s_status='P'"
              " group by s_store");
    // The chosen store narrows the column that receives the figures.
    EXPECT_EQ(transferInSql(july("S1")).toStdString(),
              " Select s_store_to S_STORE, Sum(s_qty) S_QTY, Sum(S_CostTotal) S_COST, Sum(S_Total) S_AMT from"
              " stk_sledger where s_document='B' and s_store<>'HQ01' and s_store_to='S1' and s_date>='07/01/2026'"
              " and s_date<'08/01/2026' and s_status='P' group by s_store_to");
    // Sales come from another table, with their own status value and the close date as the date
    // column. Their cost is multiplied out row by row, quantity times unit cost, before it is
    // summed.
    EXPECT_EQ(saleSql(july("S1")).toStdString(),
              " Select sdtl_store S_STORE, Sum(sdtl_qty) S_QTY, Sum(Sdtl_qty*Sdtl_UnitCost) S_COST,"
              " Sum(Sdtl_NetPrice) S_AMT from pos_Salesdtl where sdtl_status='NS' and sdtl_store='S1'"
              " and sdtl_closedate>='07/01/2026' and sdtl_closedate<'08/01/2026' group by sdtl_store");
}

// A quote inside a typed code has to be doubled in each kind of statement, or it would end the SQL
// literal early.
TEST(MonthlySql, TypedCodesStayData)
{
    CalcChoices c = july("S'1");
    c.ownUse = "0'7";
    // The text after the quote must stay inside the literal: H' or 1=1 -- becomes 'H'' or 1=1 --',
    // one odd store code and no extra condition.
    c.hq = "H' or 1=1 --";
    EXPECT_TRUE(receiveSql(c).contains("s_store='S''1'"));
    EXPECT_TRUE(ownUseSql(c).contains("S_Supplier='0''7'"));
    EXPECT_TRUE(hqPurchaseSql(c).contains("s_store='H'' or 1=1 --'"));
    EXPECT_TRUE(zeroGroupSql({"S_SALE", "", ""}, 7, 2026, "S'1").endsWith("S_STORE='S''1'"));
}

// Builds the selects of each kind and flattens them over its groups, in order. A group may own
// several selects: RECEIVE has one column group but two texts, goods received and transfers from
// HQ01.
TEST(MonthlySql, EveryKindFillsItsColumnsFromItsDocuments)
{
    struct Case {
        const char *kind;
        QStringList columns;    // per group, "qty,cost,amt"
        QStringList fragments;  // per group's selects, in order
    };
    const Case cases[] = {
        {"RECEIVE", {"S_RECEIVE,S_RECEIVE_COST,S_RECEIVE_AMT"}, {"s_document='R'", "s_document='B' and s_store='HQ01'"}},
        {"HQ->PURCHASE", {"S_RECEIVE,S_RECEIVE_COST,S_RECEIVE_AMT"}, {"s_document='R'", "s_document='B' and s_store='HQ01'"}},
        {"RETURN",
         {"S_RETURN,S_RETURN_COST,S_RETURN_AMT", ",S_OWNUSE_AMT,", ",S_BROKEN_STOCK,"},
         {"S_Supplier<>'007' and S_Supplier<>'008'", "S_Supplier='007'", "S_Supplier='008'"}},
        {"ADJUST", {"S_ADJUST,S_ADJUST_COST,S_ADJUST_AMT"}, {"s_document='A'"}},
        {"DELIVERY", {"S_DELIVERY,S_DELIVERY_COST,S_DELIVERY_AMT"}, {"s_document='D'"}},
        {"TRANSFER IN", {"S_TRANSFER_IN,S_TRANSFER_IN_COST,S_TRANSFER_IN_AMT"}, {"s_document='B' and s_store<>'HQ01'"}},
        {"TRANSFER OUT", {"S_TRANSFER_OUT,S_TRANSFER_OUT_COST,S_TRANSFER_OUT_AMT"}, {"Select s_store S_STORE"}},
        {"BILLING IN", {"S_BILLING_IN,S_BILLING_IN_COST,S_BILLING_IN_AMT"}, {"Select s_store_to S_STORE"}},
        {"BILLING OUT", {"S_BILLING_OUT,S_BILLING_OUT_COST,S_BILLING_OUT_AMT"}, {"s_document='O'"}},
        {"SALE", {"S_SALE,S_SALE_COST,S_SALE_AMT"}, {"from pos_Salesdtl"}},
    };
    // Ties the table to the program's list: a kind added there without a row here fails. It is an
    // ASSERT because the rows below are meaningless once the lists differ.
    ASSERT_EQ(monthKinds().size(), std::size(cases));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const MonthKind *kind = findMonthKind(c.kind);
        ASSERT_NE(kind, nullptr);
        QStringList columns, texts;
        for (const KindGroup &g : kind->groups) {
            // A group may leave column names empty, and the join keeps their commas: an empty
            // quantity and amount around S_OWNUSE_AMT give ",S_OWNUSE_AMT,".
            columns << QStringList{g.columns.qty, g.columns.cost, g.columns.amt}.join(',');
            for (SelectBuilder build : g.selects)
                texts << build(july());
        }
        EXPECT_EQ(columns, c.columns);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(texts.size(), c.fragments.size());
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(texts[i].contains(c.fragments[i])) << texts[i].toStdString();
    }
    // The transfer-out kinds count the sending side; TRANSFER OUT is internal billing.
    EXPECT_TRUE(transferOutSql(july()).contains("s_document='B'"));
    // The BILLING IN row of the table checks the receiving-store column but not the document type,
    // so that is checked here.
    EXPECT_TRUE(billingInSql(july()).contains("s_document='O'"));
}

// The statements carry no MATCHING clause, so Firebird finds the row to update by the table's
// primary key. Store, counter, month and year therefore have to be written each time.
TEST(MonthlySql, StatementsWriteTheKeyAndFormattedFigures)
{
    // Figures get two decimals and a point, with no thousands separator: 12.346 is written as
    // 12.35 and 1250 as 1250.00.
    EXPECT_EQ(writeGroupSql({"S_SALE", "S_SALE_COST", "S_SALE_AMT"}, "S1", 7, 2026, 3, 12.346, 1250).toStdString(),
              "update or insert into Stk_Movement_Month (S_STORE, S_CTRNO, S_MONTH, S_YEAR, S_SALE,S_SALE_COST,"
              "S_SALE_AMT,S_UPDATE) values ('S1','ALL',7,2026,3.00,12.35,1250.00,'Now')");
    // A figure whose column name is empty is dropped. The quantity 9 and the amount 9 vanish here
    // and just the cost, 4.50, is written.
    EXPECT_EQ(writeGroupSql({"", "S_OWNUSE_AMT", ""}, "S1", 7, 2026, 9, 4.5, 9).toStdString(),
              "update or insert into Stk_Movement_Month (S_STORE, S_CTRNO, S_MONTH, S_YEAR, S_OWNUSE_AMT,S_UPDATE)"
              " values ('S1','ALL',7,2026,4.50,'Now')");
    // With no store given, the figures of all stores are zeroed for that month.
    EXPECT_EQ(zeroGroupSql({"S_ADJUST", "S_ADJUST_COST", "S_ADJUST_AMT"}, 7, 2026, {}).toStdString(),
              "update Stk_Movement_Month set S_ADJUST=0,S_ADJUST_COST=0,S_ADJUST_AMT=0,S_UPDATE='Now' where"
              " S_CTRNO='ALL' and S_MONTH=7 and S_YEAR=2026");
    // A tiny negative rounds to zero and must lose its sign, giving 0.00 and not -0.00. Month 8 is
    // written as passed, so the caller names the month that receives the opening balance.
    EXPECT_EQ(carryForwardSql("S1", 8, 2026, -0.004).toStdString(),
              "update or insert into Stk_Movement_Month (S_STORE, S_CTRNO, S_MONTH, S_YEAR, S_OPENBAL_COST,S_UPDATE)"
              " values ('S1','ALL',8,2026,0.00,'Now')");
}

TEST(MonthlySql, RangeMustLieInOneMonthAndYearMustBeAYear)
{
    // Comparing month numbers alone would not do: 1 July 2025 to 1 July 2026 has equal months and
    // is still refused. A single day is a valid range.
    const struct {
        QDate from, to;
        const char *error;  // a piece of the message; "" accepted
    } ranges[] = {
        {QDate(2026, 7, 1), QDate(2026, 7, 31), ""},
        {QDate(2026, 7, 9), QDate(2026, 7, 9), ""},
        {QDate(2026, 7, 31), QDate(2026, 7, 1), "is after the date TO"},
        {QDate(2026, 6, 30), QDate(2026, 7, 1), "spans more than one month"},
        {QDate(2025, 7, 1), QDate(2026, 7, 1), "spans more than one month"},
        {QDate(), QDate(2026, 7, 1), "both dates"},
    };
    for (const auto &r : ranges) {
        const QString error = rangeError(r.from, r.to);
        // Every string contains the empty string, so an accepted range needs its own check that no
        // message came back.
        if (*r.error)
            EXPECT_TRUE(error.contains(r.error)) << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    // The value 0 marks a text that must be refused. Blanks around the year are tolerated, but two
    // digits, trailing text, full-width digits and years such as 1899 or 3000 are not.
    const QMap<QString, int> years{{"2026", 2026}, {" 1999 ", 1999}, {"", 0}, {"26", 0}, {"2026 or 1=1", 0},
                                   {"1899", 0},    {"3000", 0},      {"２０２６", 0}};
    for (auto it = years.cbegin(); it != years.cend(); ++it) {
        int year = 0;
        EXPECT_EQ(parseYear(it.key(), &year), it.value() != 0) << it.key().toStdString();
        EXPECT_EQ(year, it.value()) << it.key().toStdString();
    }
}

TEST(MonthlyFigures, ClosingValueAtCostAndTheStatementAddsUp)
{
    // Opening 1000; in: receive 500, transfer in at its amount 260 (cost 200),
    // billing in 100, adjustment -50; out: delivery 30, return 20, transfer
    // out 40, billing out 60, sales cost 300, own use 10, damage 5. Price
    // changes, vouchers and the sales discount are printed beside the totals.
    // The amount totals take the transfers in at cost.
    const QMap<QString, double> row{
        {"S_OPENBAL_COST", 1000}, {"S_RECEIVE_COST", 500},    {"S_TRANSFER_IN_COST", 200}, {"S_TRANSFER_IN_AMT", 260},
        {"S_BILLING_IN_COST", 100}, {"S_ADJUST_COST", -50},   {"S_DELIVERY_COST", 30},    {"S_RETURN_COST", 20},
        {"S_TRANSFER_OUT_COST", 40}, {"S_BILLING_OUT_COST", 60}, {"S_SALE_COST", 300},   {"S_OWNUSE_AMT", 10},
        {"S_BROKEN_STOCK", 5},     {"S_PRICE_INCREASED", 77}, {"S_PRICE_DECREASED", 66}, {"S_VOUCHER", 55},
        {"S_SALE_DISC", 44},       {"S_RECEIVE_AMT", 600},    {"S_SALE_AMT", 450}};
    // A column missing from the row reads as 0, so the map needs just the figures that matter. The
    // lambda refers to row, which must outlive it.
    const FigureOf figure = [&row](const char *c) { return row.value(c); };
    const MonthTotals t = monthTotals(figure);
    // 500 + 260 + 100 - 50: the transfer in counts at its amount. With its cost of 200 the total
    // would be 750.
    EXPECT_DOUBLE_EQ(t.costIn, 810);
    // 30 + 20 + 40 + 60 + 300 + 10 + 5.
    EXPECT_DOUBLE_EQ(t.costOut, 465);
    // Opening plus in minus out: 1000 + 810 - 465.
    EXPECT_DOUBLE_EQ(t.balCost, 1345);
    EXPECT_DOUBLE_EQ(t.priceIn, 600 + 200 + 77);
    EXPECT_DOUBLE_EQ(t.priceOut, 450 + 66);

    // The item lines printed between two totals add up to the second one.
    const QMap<QString, double> totals{{CostTotalIn, t.costIn}, {CostTotalOut, t.costOut}, {BalCost, t.balCost}};
    // Sums the item lines since the last total. They must reach 810 first, so the opening 1000 may
    // not be an item line before that total, and the transfer in must print its amount.
    double items = 0;
    int totalsSeen = 0;
    for (const StatementLine &line : statementLines()) {
        if (line.column == LineColumn::Item)
            items += row.value(line.field);
        // The closing balance is left out because it also includes the opening value and so is not
        // the sum of the items above it.
        if (line.column == LineColumn::Total && totals.contains(line.field) && line.field != QString(BalCost)) {
            EXPECT_DOUBLE_EQ(items, totals.value(line.field)) << line.caption;
            items = 0;
            ++totalsSeen;
        }
    }
    // Without this count the loop would pass even if the statement had neither total.
    EXPECT_EQ(totalsSeen, 2);
}

TEST(MonthlyFigures, CsvTexts)
{
    // Numbers are written in short form, so 0.1 + 0.2 gives 0.3 without the binary remainder, and
    // a null number gives an empty text, not 0.
    const struct {
        QVariant value;
        bool numeric;
        const char *text;
    } values[] = {
        {1250.0, true, "1250"}, {12.5, true, "12.5"}, {0.1 + 0.2, true, "0.3"}, {7, true, "7"},
        {-3.25, true, "-3.25"}, {QVariant(), true, ""}, {"HQ01", false, "HQ01"}, {QVariant(), false, ""},
    };
    for (const auto &v : values)
        EXPECT_EQ(csvValue(v.value, v.numeric).toStdString(), v.text);
    // Commas, quotes and line breaks force quoting, and inner quotes are doubled. An empty last
    // field still leaves its comma before the closing line break.
    EXPECT_EQ(csvLine({"S1", "Main, East", "Say \"hi\"", "two\r\nlines", ""}),
              QByteArray("S1,\"Main, East\",\"Say \"\"hi\"\"\",\"two\r\nlines\",\r\n"));
    EXPECT_EQ(gridColumns().size(), 23u);
}

TEST(MonthlyFigures, TemplatePrintsEveryStatementLineInItsColumn)
{
    const QString path = testing_support::sourceDir() + "/templates/analysis/Stock Balance Report-MONTHLY.rtm";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const report::Layout layout = report::parseTemplate(file.readAll(), path);
    for (const char *name : {"ppLblName", "ppLblUser", "ppLabelMonth", "ppLabelYear"})
        EXPECT_NE(layout.find(name), nullptr) << name;
    // Must hold before groups[0] is read. The one group, on S_STORE with a new page, starts each
    // store on its own page.
    ASSERT_EQ(layout.body->groups.size(), 1u);
    EXPECT_EQ(layout.body->groups[0]->field, "S_STORE");
    EXPECT_TRUE(layout.body->groups[0]->newPage);

    // Both maps hold plain pointers into layout, so they may not outlive it. If two labels share a
    // caption, the later one wins.
    QMap<QString, const report::Label *> labels;      // by caption
    QMap<QString, const report::DataText *> texts;    // by field
    for (const report::Component *c : layout.allComponents()) {
        if (auto *l = dynamic_cast<const report::Label *>(c))
            labels.insert(l->caption, l);
        if (auto *t = dynamic_cast<const report::DataText *>(c))
            texts.insert(t->field, t);
    }
    QMap<int, QSet<int>> lefts;  // column -> the lefts its figures use
    for (const StatementLine &line : statementLines()) {
        SCOPED_TRACE(line.caption);
        // Stops before the lookups below: operator[] on a missing key would insert a null pointer,
        // which would then be dereferenced.
        ASSERT_TRUE(labels.contains(line.caption));
        ASSERT_TRUE(texts.contains(line.field));
        EXPECT_EQ(labels[line.caption]->top, texts[line.field]->top) << "caption and figure on one line";
        lefts[int(line.column)] << texts[line.field]->left;
    }
    // Three columns, each with a single left edge, mean that the figures of a column line up down
    // the page.
    ASSERT_EQ(lefts.size(), 3);
    for (const QSet<int> &l : lefts)
        EXPECT_EQ(l.size(), 1);
}
