// The sales statements' conditions, the OK texts of the AR filters and the
// calculated figures, as tables of cases.

#include "sales/ArFilterTexts.h"
#include "sales/SalesSql.h"

#include "FilterTextsCases.h"
#include "UserRestrictions.h"

#include <gtest/gtest.h>

using namespace sales;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

namespace {

// Fills the choice and input records of the sales reports, hands them to the builders of SQL and
// filter text, and compares the strings that come back, whole or by fragment, so no database is
// opened. Whole comparisons also fix spacing, letter case and line breaks. A few figure functions
// are checked on plain numbers. Within a test one record is often changed step by step, so later
// checks depend on the settings made before them.
const QDate From(2026, 3, 1), To(2026, 3, 31);

StoreChoice store(StoreScope scope, const QString &code = {}, const QStringList &stores = {})
{
    return {scope, code, stores};
}

}  // namespace

// The terms come in a fixed order: dates, status, store, restriction. Inbox means no status
// condition, so its statement has no S_STATUS term.
TEST(SalesSql, ArConditionsByStoreStatusAndRestriction)
{
    struct Case {
        StoreChoice store;
        SalesStatus status;
        QString restriction;
        QString expected;
    };
    // The text ends with a space and the terms appended to it begin with one, hence the double
    // spaces expected below.
    const QString dates = " AND S.S_DATE>='03/01/2026' AND S.S_DATE<='03/31/2026' ";
    // The store code S'1 becomes 'S''1', since a quote inside an SQL literal must be doubled. The
    // restriction is a finished condition and goes in as it stands; doubling its quotes would
    // break it.
    const Case cases[] = {
        {store(StoreScope::All), SalesStatus::Inbox, {}, dates},
        {store(StoreScope::Store, "S01"), SalesStatus::Post, {}, dates + " AND S.S_STATUS='P'  AND S.S_Store='S01' "},
        {store(StoreScope::Region, "NORTH", {"S01", "S02"}), SalesStatus::Hold, {},
         dates + " AND S.S_STATUS='H'  And ( S.S_STORE='S01' OR  S.S_STORE='S02' )"},
        {store(StoreScope::Store, "S'1"), SalesStatus::Trash, "(MAS.M_Default_Supplier = 'SUP1')",
         dates + " AND S.S_STATUS='T'  AND S.S_Store='S''1'  AND (MAS.M_Default_Supplier = 'SUP1') "},
    };
    for (const Case &c : cases) {
        ArChoices a;
        a.from = From;
        a.to = To;
        a.store = c.store;
        a.status = c.status;
        a.restrictionTerm = c.restriction;
        EXPECT_EQ(arConditions(a), c.expected) << c.expected.toStdString();
    }
}

TEST(SalesSql, TheHandTypedCustomerRangeStaysData)
{
    ArChoices a;
    a.from = From;
    a.to = To;
    EXPECT_EQ(arCustomerTerm(a), "") << "no range unless ticked";
    a.customerRange = true;
    // Left as typed, the quote after A would end the literal and the rest would be read as SQL;
    // doubled, all four quotes stay part of one customer code.
    a.customerFrom = "A' OR '1'='1";
    a.customerTo = "Z";
    EXPECT_EQ(arCustomerTerm(a), " AND S.S_Customer>='A'' OR ''1''=''1' AND S.S_Customer<='Z' ");
    EXPECT_TRUE(arPluSql(a, arTables("Stk", "App")).contains(arCustomerTerm(a)));
    EXPECT_TRUE(arDetailSql(a, arTables("Stk", "App"), true).contains(arCustomerTerm(a)));
    EXPECT_FALSE(arDetailSql(a, arTables("Stk", "App"), false).contains("S_Customer>=")) << "consolidated has none";
}

TEST(SalesSql, GroupingsPlaceTheirAliasAndOrder)
{
    ArChoices a;
    a.from = From;
    a.to = To;
    const ArTables t = arTables("CoStk", "CoApp");
    // Both arrays are indexed by the grouping number, 0 for brand to 4 for supplier, so their
    // order must match it. The group entry starts at SELECT because that column is selected once,
    // under the alias, with no plain copy before it.
    const QString heads[] = {"MAS.M_BRAND, MAS.M_BRAND M_GROUPBY, ", "MAS.M_CATEGORY, MAS.M_CATEGORY M_GROUPBY, ",
                             "SELECT MAS.M_GROUP M_GROUPBY, ", "MAS.M_DEPARTMENT, MAS.M_DEPARTMENT M_GROUPBY, ",
                             "MAS.M_DEFAULT_SUPPLIER, MAS.M_DEFAULT_SUPPLIER M_GROUPBY, "};
    const QString orders[] = {"Order BY MAS.M_Brand, S.S_PLULINKID ", "Order BY MAS.M_Category, S.S_PLULINKID ",
                              "Order BY MAS.M_Group, S.S_PLULINKID ", "Order BY MAS.M_Department, S.S_PLULINKID ",
                              "Order BY MAS.M_Default_supplier, S.S_PLULINKID "};
    for (int g = 0; g < 5; ++g) {
        a.grouping = g;
        const QString detail = arDetailSql(a, t);
        EXPECT_TRUE(detail.contains(heads[g])) << detail.toStdString();
        EXPECT_TRUE(detail.endsWith(orders[g])) << detail.toStdString();
        EXPECT_TRUE(arSummarySql(a, t).endsWith("GROUP BY " + arGroupColumn(g) + " ORDER BY " + arGroupColumn(g) + " "));
    }
    EXPECT_TRUE(arSummarySql(a, t).contains("FROM \":CoStk:STK_SLEDGER\" S INNER JOIN \":CoApp:MAS_STOCK\" MAS ON "
                                            "(MAS.M_PLULINKID=S.S_PLULINKID) and S.S_DOCUMENT='D' "));
    a.grouping = 0;
    a.sort = 1;
    a.sort2 = 2;
    EXPECT_TRUE(arDetailSql(a, t, true).endsWith("Order BY MAS.M_Brand, MAS.M_DESC, S.S_DATE "));
}

TEST(SalesSql, FreeOfChargeLinesExtendTheJoin)
{
    ArChoices a;
    a.from = From;
    a.to = To;
    a.store = store(StoreScope::Region, "NORTH", {"S01", "S02"});
    a.grouping = 4;
    a.sort = 3;
    a.sort2 = 3;
    const QString sql = focSql(a, arTables("CoDeliveryFocFilterStk", "CoDeliveryFocFilterMas"));
    // A line is free when its price is 0 on a document D. Status P is expected although the test
    // sets no status, and both end dates are included.
    EXPECT_TRUE(sql.contains("AND (STK.S_DOCUMENT='D' AND S_PRICE=0)  And STK.S_STATUS='P' And ( STK.S_STORE='S01' OR "
                             " STK.S_STORE='S02' ) And (STK.S_DATE>='03/01/2026') And (STK.S_DATE<='03/31/2026')"))
        << sql.toStdString();
    // Sort and sort2 are both 3 yet give two different columns, so each number is looked up in a
    // list of its own.
    EXPECT_TRUE(sql.endsWith(" ORDER BY MAS.M_DEFAULT_SUPPLIER,STK.S_CUSTOMER,MAS.M_BARCODE ")) << sql.toStdString();
    EXPECT_FALSE(sql.contains("WHERE", Qt::CaseInsensitive));
}

TEST(SalesSql, CustomerConditionsAndOrders)
{
    CustChoices c;
    c.from = From;
    c.to = To;
    c.store = store(StoreScope::Region, "NORTH", {"S01", "S'2"});
    // This condition names its columns through Stk and starts bare, while the line condition below
    // has no alias and starts with "and", to follow a condition already there. The two cannot be
    // exchanged.
    EXPECT_EQ(custCustomerCondition(c), "(Stk.S_Store In ('S01','S''2')) and Stk.S_Date >= '03/01/2026' and "
                                        "Stk.S_Date <= '03/31/2026' and Stk.S_Document = 'D'");
    c.store = store(StoreScope::Store, "S01");
    EXPECT_EQ(custLineCondition(c), "and (S_Store = 'S01') and S_Date >= '03/01/2026' and S_Date <= '03/31/2026' and "
                                    "S_Document = 'D'");
    // One row is enough to tell whether the store has any. For all stores the Where is dropped,
    // not left empty.
    EXPECT_EQ(custCheckSql(c.store), "Select First 1 S_Store_From From Stk_MLedger Where (S_Store_From = 'S01')");
    c.store = store(StoreScope::All);
    EXPECT_EQ(custCheckSql(c.store), "Select First 1 S_Store_From From Stk_MLedger");
    EXPECT_EQ(custStatusTerm(SalesStatus::Inbox), "");
    EXPECT_EQ(custStatusTerm(SalesStatus::Trash), " And S_Status='T' ");
    EXPECT_TRUE(custLineSql(c).endsWith("S_Document = 'D' And S_Status='P' \r\nOrder By \r\nS_RefNo, S_Date, S_Store, "
                                        "S_PluCode"));
    EXPECT_FALSE(custCustomerSql(c).contains("S_Status")) << "the customers of any status are listed";
    // class then code; type, description, code (positions of the select list)
    EXPECT_EQ(custCustomerOrder(0, 0), "4,1");
    // The numbers are column positions, so moving a column in the select list would change the
    // sort without an error. The code, position 1, comes last to settle ties and is not repeated
    // when it is itself the sort.
    EXPECT_EQ(custCustomerOrder(1, 1), "5,2,1");
    EXPECT_EQ(custLineOrder(3), "S_PluCode, S_RefNo, S_Date, S_Store");
}

TEST(SalesFigures, LineFiguresOfTheCustomerReport)
{
    // Profit is total less cost, and the rebate is rate percent of that profit. Net price and unit
    // discount divide by the quantity, and the margin is profit as a percentage of total.
    struct Case {
        double qty, total, cost, discount, rate;
        CustFigures expected;
    };
    const Case cases[] = {
        {1, 100, 80, 0, 0, {20, 0, 100, 0, 20}},             // rate 0: no rebate; margin 20
        {3, 10, 7, 1, 2.5, {3, 0.075, 3.3333, 0.3333, 30}},  // 10 / 3 to four decimals
        {0, 10, 4, 2, 10, {6, 0.6, 0, 0, 60}},               // no quantity: no net price, no unit discount
        {1, 0, 2, 0, 10, {-2, -0.1999, 0, 0, 0}},            // a free line: margin 0; nudged up, then cut
        {2, 0.3, 0.1, 0, 33.33333, {0.2, 0.0666, 0.15, 0, 66.66666666666667}},  // rebate cut toward zero
    };
    for (const Case &c : cases) {
        const CustFigures f = custFigures(c.qty, c.total, c.cost, c.discount, c.rate);
        EXPECT_DOUBLE_EQ(f.profit, c.expected.profit) << c.total;
        EXPECT_DOUBLE_EQ(f.rebate, c.expected.rebate) << c.total;
        EXPECT_DOUBLE_EQ(f.netPrice, c.expected.netPrice) << c.total;
        EXPECT_DOUBLE_EQ(f.itemDisc, c.expected.itemDisc) << c.total;
        EXPECT_NEAR(f.profitMgn, c.expected.profitMgn, 1e-9) << c.total;
    }
    EXPECT_DOUBLE_EQ(profitPct(50, 200), 25);
    EXPECT_DOUBLE_EQ(profitPct(50, 0), 0);
    EXPECT_DOUBLE_EQ(marginOf(5, 0), 0);
}

TEST(SalesFigures, RebateRateText)
{
    // A value the parser refuses below, so the next check proves that it wrote its result.
    double rate = -1;
    EXPECT_TRUE(parseRebateRate("2.5", &rate));
    EXPECT_DOUBLE_EQ(rate, 2.5);
    for (const char *bad : {"", ".", "1.2.3", "-1", "1e3"})
        EXPECT_FALSE(parseRebateRate(bad, &rate)) << bad;
}

TEST(ArFilterTexts, DetailSummaryAndSkuCode)
{
    ArOkInput in;
    in.ranges.brand = {"A", "C"};
    in.ranges.category = {"", "K9"};
    in.ranges.group = {"", "G9"};
    in.ranges.department = {"", "D9"};
    in.ranges.supplier = {"O'K", "SUP9"};
    in.ranges.plu = {"P1", "P2"};
    EXPECT_EQ(arFilterTexts(in).clientFilter, "") << "Filter unticked: the whole result";
    in.filter = true;
    framework::filter::FilterTexts t = arFilterTexts(in);
    EXPECT_TRUE(t.clientFilter.startsWith("(M_Brand >= 'A') and (M_Brand <= 'C') and \r\n(M_Category >= '')"));
    EXPECT_TRUE(t.clientFilter.endsWith("(M_Default_Supplier >= 'O''K') and (M_Default_Supplier <= 'SUP9')"));
    // Labels are padded to twelve characters to line up the colons. The criteria are for reading,
    // so O'K keeps its single quote here, and an empty From leaves two spaces before To.
    EXPECT_EQ(t.criteria, "Filter Criteria:-\rBrand       : A To C\r\nCategory    :  To K9\r\nGroup       :  To G9\r\n"
                          "Department  :  To D9\r\nD/ Supplier : O'K To SUP9\r\n");
    EXPECT_TRUE(t.errors.isEmpty()) << "nothing is checked";
    in.skuCode = true;
    EXPECT_EQ(arFilterTexts(in).clientFilter, "S_PLUCODE>='P1' And S_PLUCODE<='P2'");
    // skuCode is still set, so this also shows that summary takes precedence: the filter uses the
    // range of the chosen grouping, 1 for category, on M_GroupBy.
    in.summary = true;
    in.grouping = 1;
    t = arFilterTexts(in);
    EXPECT_EQ(t.clientFilter, "(M_GroupBy >= '') and (M_GroupBy <= 'K9')");
    EXPECT_EQ(t.criteria, "Filter Criteria:-\rCategory       :  To K9\r\n");
}

// A link-restricted user's level replaces the ranges: its From code (the To
// end is hidden and holds the last code of the user's list), or the user's
// codes with "All" ticked; on a summary's rows through M_GroupBy. A supplier
// login keeps the ranges, its default supplier fixed to its own code.
TEST(ArFilterTexts, ARestrictedUserPrintsWhatTheFilterShows)
{
    using Case = FilterTextsCase<ArOkInput>;
    const QString head = "Filter Criteria:-\r";
    const Case cases[] = {
        {"Sku Detail: the brand shown", [](ArOkInput &) {}, "(M_Brand = 'B1')", head + "Brand : B1\r\n", ""},
        {"Summary: the same brand on the grouped rows", [](ArOkInput &in) { in.summary = true; },
         "(M_GroupBy = 'B1')", head + "Brand : B1\r\n", ""},
        {"All: every brand of the user", [](ArOkInput &in) { in.restriction.allTicked = true; },
         "((M_Brand='B1') or (M_Brand='B''2'))", head + "Brand : All\r\n", ""},
        {"Summary with All",
         [](ArOkInput &in) {
             in.summary = true;
             // From still holds B1, but with All ticked the filter lists each code of the
             // restriction instead.
             in.restriction.allTicked = true;
         },
         "((M_GroupBy='B1') or (M_GroupBy='B''2'))", head + "Brand : All\r\n", ""},
        {"the From box emptied: a code must be chosen", [](ArOkInput &in) { in.ranges.brand.from.clear(); },
         "", "", "Brand : Please choose a code or tick \"All\".\r\n"},
        {"a group-linked user's group",
         [](ArOkInput &in) {
             // Link type 3 is the group, so the code is read from the group's From; the brand
             // range stays filled and must leave no trace.
             in.restriction.user = linkRestriction(3, {"G1"});
             in.ranges.group.from = "G1";
         },
         "(M_Group = 'G1')", head + "Group : G1\r\n", ""},
        {"a supplier login: the ranges",
         [](ArOkInput &in) {
             // brandUser has already set both supplier ends to S1. Grouping 4 picks that range,
             // and it stays a From and To pair where a linked user gets an equals test.
             in.restriction.user = supplierRestriction("S1");
             in.summary = true;
             in.grouping = 4;
         },
         "(M_GroupBy >= 'S1') and (M_GroupBy <= 'S1')", head + "Default Supplier : S1 To S1\r\n", ""},
    };
    const auto brandUser = [] {
        ArOkInput in;
        in.filter = true;
        in.restriction.user = linkRestriction(1, {"B1", "B'2"});
        in.ranges.brand = {"B1", "B'2"};
        in.ranges.category = {"", "K9"};
        in.ranges.supplier = {"S1", "S1"};
        return in;
    };
    expectFilterTexts<ArOkInput>(cases, brandUser, arFilterTexts);
}
