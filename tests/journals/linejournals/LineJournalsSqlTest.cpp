// The SQL texts, captions and criteria of the line journals over their
// choices, and the line condition of restricted users.

#include "session/CurrentUser.h"
#include "framework/filter/ReportInputs.h"
#include "journals/LineJournals.h"
#include "journals/adjustreason/AdjustReasonSql.h"
#include "journals/receivegroup/ReceiveGroupBackfill.h"
#include "journals/receivegroup/ReceiveGroupSql.h"
#include "journals/returnsupp/ReturnSuppSql.h"
#include "journals/transfermatch/TransferMatchSql.h"

#include "UserRestrictions.h"

#include <gtest/gtest.h>

using namespace journals;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

namespace {

// Expected opening of the adjustment query for all three cases. The left join keeps a ledger line
// that has no header row with its id; its M.S_Sub_Document is then null, so a sub-document
// condition drops it. The text is compared character by character, down to the space before a
// comma and the "\n\r" at the end, after which the conditions follow directly.
const QString adjustSelect = QStringLiteral(
    "Select S.S_id, S.S_PLuLinkId, S.S_Qty, S.S_Cost, S.S_Price, S.S_Discount, S.S_CostDisc,S.S_Total, "
    "S.S_CostTotal, S.S_Store, S.S_Date, S.S_Reason, S.S_AvgCost, S.S_Status, S.S_RefNo , M.S_Sub_Document "
    "From Stk_SLedger S Left Join Stk_MLedger M on (M.S_Id=S.S_id)\n\r");

}  // namespace

// A restriction becomes one parenthesised term, ready to be joined to other conditions with AND.
// An empty text means that there is nothing to join, so a caller must then leave out the AND as
// well.
TEST(LineRestriction, SupplierLoginsAndLinkedUsersSeeOnlyTheirLines)
{
    // The second argument is put before the column name, for queries that give the ledger an
    // alias. The quote in O'V1 is doubled, so the code stays one SQL literal.
    EXPECT_EQ(lineRestrictionTerm(supplierRestriction("O'V1"), "S.").toStdString(), "(S.S_Supplier = 'O''V1')");
    // Link type 3 selects S_Group, and each linked code is quoted on its own: G'2 becomes 'G''2'.
    // Without a prefix argument the column stands bare.
    EXPECT_EQ(lineRestrictionTerm(linkRestriction(3, {"G1", "G'2"})).toStdString(), "(S_Group In ('G1','G''2'))");
    EXPECT_EQ(lineRestrictionTerm(session::UserRestriction{}).toStdString(), "");
    // A link type without link rows restricts nothing.
    EXPECT_EQ(lineRestrictionTerm(linkRestriction(3, {})).toStdString(), "");
}

// One call returns the query and the captions made from the same choices, so each case checks them
// together: a choice that changes the selected lines must also change what the printed heading
// says about them.
TEST(AdjustReasonSql, ChoicesGiveTheQueryCaptionsAndCriteria)
{
    // The where and order texts are only the parts that vary; the loop puts adjustSelect before
    // them. The captions must be listed in the order in which the loop collects them.
    struct Case {
        const char *name;
        AdjustReasonChoices choices;
        QString where, order;
        QStringList captions;  // store, sort, status, sub-document
        QString criteria;
    };
    // Everything except the store stays at its default. The defaults mean store order, the inbox
    // and all sub-documents, and the expected query holds no condition but the document type.
    AdjustReasonChoices plain;
    plain.store = {StoreScope::All, {}, {}};
    AdjustReasonChoices ranged;
    ranged.filter = true;
    ranged.dateFrom = QDate(2026, 3, 1);
    ranged.dateTo = QDate(2026, 3, 31);
    ranged.refFrom = "0000000012";
    // Reference numbers are compared as quoted text, not as numbers. The leading zeros make text
    // order agree with number order: an unpadded "12" would sort after "0000000100".
    ranged.refTo = "9999999999";
    ranged.reasonFrom = "Damaged";
    // The quote is doubled in the SQL condition but stays single in the criteria text, which is
    // meant for reading.
    ranged.reasonTo = "O'Brien";
    ranged.store = {StoreScope::Store, "S1", {}};
    // The sort choice only decides which column leads: 0 gives store, reference, date; 1 gives
    // date, store, reference; 2 gives reference, store, date. The other two columns still break
    // ties.
    ranged.sort = 1;
    ranged.status = 2;
    ranged.subDocument = 1;
    // Starting from a copy of plain keeps the filter off, so this case has no range conditions and
    // its criteria text is empty.
    AdjustReasonChoices region = plain;
    region.store = {StoreScope::Region, "NORTH", {"S1", "S2"}};
    // The description appears only in the caption, in brackets after the region code. The query
    // uses neither of them; it lists the region's stores.
    region.storeDescription = "Northern";
    region.sort = 2;
    region.status = 3;
    region.subDocument = 2;
    // The restriction comes with the alias S. already in it and is added unchanged after the AND,
    // as the last condition.
    region.restriction = "S.S_Brand In ('B1')";
    // The conditions keep a fixed order: document, ranges, status, sub-document, store,
    // restriction. Status 2 asks for 'P' and 3 for 'T', while the inbox adds no status condition
    // at all.
    const Case cases[] = {
        {"no filter, inbox, all, all stores", plain, "Where S.S_Document='A'\n\r",
         "Order by S.S_Store, S.S_RefNo, S.S_Date",
         {"Store : All Store", "Sort Order by : Store", "Status : Inbox", "Sub-Document : All"}, ""},
        {"ranges, post, quantity, one store", ranged,
         "Where S.S_Document='A'\n\rAnd S.S_Date>='03/01/2026'\n\rAnd S.S_Date<='03/31/2026'\n\r"
         "And S.S_RefNo>='0000000012'\n\rAnd S.S_RefNo<='9999999999'\n\rAnd S.S_Reason>='Damaged'\n\r"
         "And S.S_Reason<='O''Brien'\n\rAnd S.S_Status='P'\n\rAnd M.S_Sub_Document='AQ'\n\r"
         "And (S.S_Store = 'S1')\n\r",
         "Order by S.S_Date, S.S_Store, S.S_RefNo",
         {"Store : S1", "Sort Order by : Date", "Status : Post", "Sub-Document : Quantity"},
         "Filter Criteria:-\rDate From '03/01/2026' to '03/31/2026'\rReference No. From 0000000012 to 9999999999\r"
         "Reason From Damaged to O'Brien"},
        {"trash, average cost, a region, a linked user", region,
         "Where S.S_Document='A'\n\rAnd S.S_Status='T'\n\rAnd M.S_Sub_Document='AC'\n\r"
         "And (S.S_Store In ('S1','S2'))\n\rAnd S.S_Brand In ('B1')\n\r",
         "Order by S.S_RefNo, S.S_Store, S.S_Date",
         {"Store : All Store In NORTH (Northern)", "Sort Order by : Reference No.", "Status : Trash",
          "Sub-Document : Avg. Cost"},
         ""},
    };
    for (const Case &c : cases) {
        const AdjustReasonTexts t = adjustReasonTexts(c.choices);
        EXPECT_EQ(t.sql.toStdString(), (adjustSelect + c.where + c.order).toStdString()) << c.name;
        EXPECT_EQ(QStringList({t.inputs.stores.caption, t.inputs.captions.sort, t.inputs.captions.status,
                               t.inputs.captions.subDocument}),
                  c.captions)
            << c.name;
        // The criteria text separates its lines with "\r" alone, unlike the "\n\r" of the query.
        // It is empty when the filter is off.
        EXPECT_EQ(t.inputs.criteria.toStdString(), c.criteria.toStdString()) << c.name;
    }
}

namespace {

// Common starting point of the receiving tests: posted lines of one store over two days. Tests
// change single fields of their own copy.
ReceiveGroupChoices receiveChoices()
{
    ReceiveGroupChoices c;
    c.status = 2;
    c.dateFrom = QDate(2026, 3, 4);
    c.dateTo = QDate(2026, 3, 5);
    // The trailing blank is deliberate input: the SQL keeps it inside the literal, as 'S1 ', while
    // the store caption is expected without it.
    c.store = {StoreScope::Store, "S1 ", {}};
    return c;
}

}  // namespace

TEST(ReceiveGroupSql, BackfillTouchesOnlyLinesWithoutDescription)
{
    // Status 0 and a default store each remove their condition, leaving the document type, the
    // dates and the empty description.
    ReceiveGroupChoices all = receiveChoices();
    all.status = 0;
    all.store = {};
    // Null and the empty string both count as a missing description. Sorting by link code first
    // brings all lines of one code together, across documents and stores.
    EXPECT_EQ(backfillLinesSql(receiveChoices()).toStdString(),
              "SELECT S_ID, S_SEQNO, S_LINKCODE FROM Stk_Sledger WHERE S_Document='R' AND S_STATUS='P' AND "
              "(S_STORE = 'S1 ') AND S_DATE>='03/04/2026' AND S_DATE<='03/05/2026' AND (S_DESC='' or S_DESC IS NULL) "
              "ORDER BY S_LINKCODE, S_ID, S_SEQNO");
    EXPECT_EQ(backfillLinesSql(all).toStdString(),
              "SELECT S_ID, S_SEQNO, S_LINKCODE FROM Stk_Sledger WHERE S_Document='R' AND S_DATE>='03/04/2026' AND "
              "S_DATE<='03/05/2026' AND (S_DESC='' or S_DESC IS NULL) ORDER BY S_LINKCODE, S_ID, S_SEQNO");
    // Each line is written by its key and only while it still has no description.
    EXPECT_TRUE(backfillLineSql().endsWith("WHERE S_ID=:id AND S_SEQNO=:seqno AND (S_DESC='' or S_DESC IS NULL)"));
}

// The totals and the report must select the same lines, so both expected texts are built from the
// same where and ranges parts; a condition added to only one of them fails here.
TEST(ReceiveGroupSql, ReportAndTotalsFollowTheGroupingRangesAndRestriction)
{
    // ownCode is the position of the one code range that belongs to a restricted user, or -1 when
    // the user has none.
    struct Case {
        const char *name;
        int grouping;
        bool filter, sku;
        QString restriction;
        QString group, ranges;
        int ownCode;
    };
    const QString where = "WHERE S_Document='R' AND S_DATE>='03/04/2026' AND S_DATE<='03/05/2026'\r\n"
                          "AND (S_STORE = 'S1 ')\r\nAND S_STATUS='P'\r\n";
    // The ranges keep this order whatever the grouping is. An empty lower end still gives a
    // condition, >='', which holds for any code but not for null, so a line with a null code drops
    // out even when the range looks open.
    const QString codeRanges = "AND S_BRAND>='' AND S_BRAND<='B9'\r\nAND S_CATEGORY>='' AND S_CATEGORY<='C9'\r\n"
                               "AND S_GROUP>='' AND S_GROUP<='G9'\r\nAND S_DEPARTMENT>='' AND S_DEPARTMENT<='D9'\r\n"
                               "AND S_SUPPLIER>='' AND S_SUPPLIER<='O''V'\r\n";
    // Grouping numbers and code positions differ in the middle: grouping 2 is department and 3 is
    // group, but codes[2] is the group range and codes[3] the department range. Brand, category
    // and supplier have the same number in both.
    const Case cases[] = {
        {"brand", 0, false, false, {}, "S_BRAND", "", -1},
        {"category with the code ranges", 1, true, false, {}, "S_CATEGORY", codeRanges, -1},
        {"department with the SKU range", 2, true, true, {}, "S_DEPARTMENT",
         "AND S_PLUCODE>='P1' AND S_PLUCODE<='P9'\r\n", -1},
        {"group for a supplier login", 3, false, false, "S_Supplier='V1'", "S_GROUP", "AND S_Supplier='V1'\r\n", -1},
        {"supplier", 4, false, false, {}, "S_SUPPLIER", "", -1},
        // A restricted user's other ranges hold codes it never chose: only its own applies.
        {"supplier login's own range", 4, true, false, "S_Supplier='V1'", "S_SUPPLIER",
         "AND S_Supplier='V1'\r\nAND S_SUPPLIER>='' AND S_SUPPLIER<='O''V'\r\n", 4},
        {"category link's own range", 1, true, false, "S_Category In ('C1')", "S_CATEGORY",
         "AND S_Category In ('C1')\r\nAND S_CATEGORY>='' AND S_CATEGORY<='C9'\r\n", 1},
    };
    for (const Case &c : cases) {
        ReceiveGroupChoices choices = receiveChoices();
        choices.grouping = c.grouping;
        choices.filter = c.filter;
        // With skuOnly set, the SKU range replaces the five code ranges instead of adding to them,
        // although the filter is on in that case too.
        choices.skuOnly = c.sku;
        // The blanks around P1 are trimmed before the value enters the query, which the expected
        // S_PLUCODE>='P1' shows.
        choices.sku = {QString(" P1 "), QString("P9")};
        // The order is brand, category, group, department, supplier, the same as in codeRanges;
        // ownCode counts along this list.
        choices.codes = {{QString(), QString("B9")}, {QString(), QString("C9")}, {QString(), QString("G9")},
                         {QString(), QString("D9")}, {QString(), QString("O'V")}};
        choices.restriction = c.restriction;
        choices.ownCode = c.ownCode;
        EXPECT_EQ(GroupFieldName(c.grouping), c.group) << c.name;
        // One cost sum for each store and group, without any item columns, so a store's group
        // gives one row however many items it has.
        EXPECT_EQ(receiveGroupTotalsSql(choices).toStdString(),
                  ("Select S_Store, Sum(S_CostTotal) S_CostTotal, " + c.group + " As byGroupCode From Stk_SLedger\r\n" +
                   where + c.ranges + "Group by S_Store, " + c.group)
                      .toStdString())
            << c.name;
        // The report sums by item within store and group, but sorts by group before store, so the
        // stores of one group follow each other.
        EXPECT_EQ(receiveGroupReportSql(choices).toStdString(),
                  ("SELECT S_STORE, " + c.group +
                   " S_SUBGROUP, S_PluCode, S_LINKCODE, S_DESC, S_COLOR, S_SIZE, SUM(S_QTY) S_QTY, SUM(S_COSTTOTAL) "
                   "S_COSTTOTAL, SUM(S_COSTDISC) S_COSTDISC, SUM(S_TOTAL) S_TOTAL From STK_SLEDGER\r\n" +
                   where + c.ranges + "GROUP BY S_STORE, " + c.group +
                   ", S_PluCode, S_LINKCODE, S_DESC, S_COLOR, S_SIZE\r\nORDER BY " + c.group +
                   ", S_STORE, S_PluCode, S_LINKCODE, S_DESC")
                      .toStdString())
            << c.name;
    }
}

TEST(ReceiveGroupSql, CaptionsPercentagesAndWhoMayWrite)
{
    ReceiveGroupChoices c = receiveChoices();
    c.grouping = 2;
    // The period caption puts the day first, while the SQL literals of the same dates put the
    // month first.
    framework::filter::ReportInputs t = receiveGroupInputs(c);
    EXPECT_EQ(QStringList({t.stores.caption, t.captions.period, t.captions.groupBy, t.captions.status}),
              QStringList({"S1", "04/03/2026 to 05/03/2026", "GROUP BY DEPARTMENT", "POST"}));
    c.store = {};
    c.status = 0;
    t = receiveGroupInputs(c);
    EXPECT_EQ(t.stores.caption, "All Store");
    EXPECT_EQ(t.captions.status, "INBOX");

    EXPECT_DOUBLE_EQ(receiveGroupPercentage(50, 200), 25);
    // A zero total gives a share of 0 instead of a division by zero; a group that holds only free
    // goods has such a total.
    EXPECT_DOUBLE_EQ(receiveGroupPercentage(0, 0), 0);
    EXPECT_DOUBLE_EQ(receiveGroupPercentage(5, 0), 0);

    // Both conditions must hold: the user has no restriction, and the flag in the second argument
    // is true. A supplier login or a brand link is refused even with the flag set.
    EXPECT_TRUE(mayBackfill(session::UserRestriction{}, true));
    EXPECT_FALSE(mayBackfill(session::UserRestriction{}, false));
    EXPECT_FALSE(mayBackfill(supplierRestriction("S1"), true));
    EXPECT_FALSE(mayBackfill(linkRestriction(1, {"B1"}), true));
}

// Sums returned quantity and cost for each supplier and item. The supplier leads the sort in every
// case, so the chosen sort only orders items within one supplier.
TEST(ReturnSuppSql, StatusStoreAndSortGiveTheGroupedQueryAndCaptions)
{
    // sortOrder picks the column, 0 for quantity and 1 for total cost. sortOption picks the
    // direction, where 0 is descending and 1 ascending.
    struct Case {
        const char *name;
        int status, sortOrder, sortOption;
        StoreChoice store;
        QString restriction;
        QString conditions, grouping, storeCaption, sortCaption;
    };
    // The reference and date ranges are in every case's query; these choices have no filter switch
    // to turn them off.
    const QString head = "Select S_Supplier, S_pluCode, S_PluLinkID, Sum(S_Qty) S_qty, Sum(S_CostTotal) S_CostTotal  "
                         "from Stk_Sledger Where S_Document='E' AND S_RefNo>='0000000001' AND S_RefNo<='99''99' "
                         "AND S_Date>='03/01/2026' AND S_Date<='03/31/2026'";
    // A single store is compared directly, a region uses a bracketed list, and a store range gives
    // two comparisons, with its upper end taken from the last member of StoreChoice.
    const Case cases[] = {
        {"one store, post, quantity descending", 2, 0, 0, {StoreScope::Store, "S1", {}}, {}, " AND S_Store='S1' AND S_STATUS='P'",
         " Group by S_Supplier, S_PluCode, S_PluLinkID Order by S_Supplier, Sum(S_Qty)  DESC ", "Store : S1 /  Post",
         "Sort Order : Quantity / Descending"},
        {"all stores, inbox, total cost ascending", 0, 1, 1, {}, {}, "",
         " Group by S_Supplier, S_PluCode, S_PluLinkID Order by S_Supplier, Sum(S_CostTotal)  ",
         "Store : All Store /  Inbox", "Sort Order : Total Cost / Ascending"},
        {"a region, trash, a supplier login", 3, 0, 1, {StoreScope::Region, "NORTH", {"S1", "S2"}}, "S_Supplier='V1'",
         " AND (S_Store In ('S1','S2')) AND S_STATUS='T' AND S_Supplier='V1'",
         " Group by S_Supplier, S_PluCode, S_PluLinkID Order by S_Supplier, Sum(S_Qty)  ",
         "Store : All Store In NORTH /  Trash", "Sort Order : Quantity / Ascending"},
        {"a store range, quoted", 2, 1, 0, {StoreScope::Store, "S1", {}, true, "S'9"}, {},
         " AND S_Store>='S1' AND S_Store<='S''9' AND S_STATUS='P'",
         " Group by S_Supplier, S_PluCode, S_PluLinkID Order by S_Supplier, Sum(S_CostTotal)  DESC ",
         "Store From S1 to S'9 /  Post", "Sort Order : Total Cost / Descending"},
    };
    for (const Case &c : cases) {
        ReturnSuppChoices choices;
        choices.status = c.status;
        choices.sortOrder = c.sortOrder;
        choices.sortOption = c.sortOption;
        choices.store = c.store;
        choices.restriction = c.restriction;
        choices.dateFrom = QDate(2026, 3, 1);
        choices.dateTo = QDate(2026, 3, 31);
        choices.refFrom = "0000000001";
        choices.refTo = "99'99";
        const ReturnSuppTexts t = returnSuppTexts(choices);
        EXPECT_EQ(t.sql.toStdString(), (head + c.conditions + c.grouping).toStdString()) << c.name;
        EXPECT_EQ(t.storeCaption, c.storeCaption) << c.name;
        EXPECT_EQ(t.sortCaption, c.sortCaption) << c.name;
        EXPECT_EQ(t.dateCaption, "Date Range : 01/03/2026 to 31/03/2026") << c.name;
    }
}

// The query lists only transfers that carry an upload reference; whether each one is matched is
// chosen separately, through matchStatusFilter.
TEST(TransferMatchSql, TheTransfersOfTheChoicesBesideTheirReceivings)
{
    TransferMatchChoices c;
    c.storeFrom = "S1";
    c.storeTo = "S'9";
    c.dateFrom = QDate(2026, 3, 1);
    c.dateTo = QDate(2026, 3, 5);
    // S_Ship2<>'' is not true for null either, so transfers without a reference are left out in
    // both forms. The trailing blanks are trimmed from the returned reference.
    const QString head = "SELECT S_Store_From, S_RefNo, S_Store_to, S_Date, S_Remark, Trim(Trailing From S_Ship2) "
                         "S_Ship2 From Stk_MLedger Where S_Document='O' and S_Ship2<>'' AND  S_DATE>='03/01/2026' AND  "
                         "S_DATE<='03/05/2026'";
    const QString order = "  Order by S_Store_From, S_REFNO, S_DATE";
    EXPECT_EQ(transferMatchSql(c).toStdString(),
              (head + " AND S_Store_From>='S1' AND S_Store_From<='S''9'" + order).toStdString());
    EXPECT_EQ(transferStoreCaption(c), "Store : S1 to S'9");
    // storeFrom and storeTo keep their values here, yet neither the query nor the caption uses
    // them once allStores is set.
    c.allStores = true;
    EXPECT_EQ(transferMatchSql(c).toStdString(), (head + order).toStdString());
    EXPECT_EQ(transferStoreCaption(c), "Store : ALL");
    EXPECT_EQ(transferDateCaption(c), "Date : 01/03/2026 to 05/03/2026");
    // The condition tests S_Download, which is not among the columns selected above: filled means
    // matched, empty means missing.
    EXPECT_EQ(matchStatusFilter("Pass"), "S_Download<>''");
    EXPECT_EQ(matchStatusFilter("Missing"), "S_Download=''");
    EXPECT_EQ(matchStatusFilter("All"), "");
    // Any text other than the two known states gives no condition, so an unknown entry shows all
    // transfers rather than none.
    EXPECT_EQ(matchStatusFilter("typed"), "");
}
