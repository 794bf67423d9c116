// The (New) balance and the attribute & size balance by store as plain
// texts: their statements, OK's client filter and criteria, the captions,
// the refresh statement and the calculated figures of a row.

#include "stockbalance/StkBal2AsSql.h"
#include "stockbalance/balancenew/ItemMasterRefresh.h"
#include "stockbalance/balancenew/StkBalNSql.h"

#include "session/CurrentUser.h"

#include "UserRestrictions.h"

#include <gtest/gtest.h>

using namespace stockbalance;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

namespace {

// Compared character by character with what newBalanceSql returns, so uneven spaces after commas
// belong to the expectation. The item's order quantity and normal level are averaged because the
// join repeats them on each store's stock row, and a sum would multiply them by the number of
// rows.
const QString Head =
    "SELECT S_PLUCODE, Avg(M_OrdQty) S_OrdQty, Avg(M_NormLevl) S_NormLevl, Avg(S_AVGCOST) S_AVGCOST, "
    "Sum(S_BALANCE) S_BALANCE,Sum(S_COMMIT_IN) S_COMMIT_IN, Sum(S_COMMIT_OUT) S_COMMIT_OUT, "
    "Sum(S_TRANSIT_IN) S_TRANSIT_IN,Sum(S_TRANSIT_OUT) S_TRANSIT_OUT,Sum(Stk.S_Balance-Stk.S_TRANSIT_Out) TotalBalWHS,"
    "Sum((Stk.S_Balance-Stk.S_TRANSIT_Out)*Stk.S_AvgCost) TotalBalWHSVal,"
    "Sum(Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In) TotalBalEST,"
    "Sum((Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In)*Stk.S_AvgCost) TotalBalESTVal,"
    "M_DESC, M_ODESC, M_SHORTDESC, M_COLOR, M_SIZE,M_DEPARTMENT, M_BRAND, M_CATEGORY, M_GROUP, M_STOCKPACK, "
    "M_DEFAULT_SUPPLIER, M_UNITCOST, M_TYPE ";

// Leaves the third member, the list of store codes, empty. For a single store the statement takes
// the code itself; the list matters for a region, where it becomes the IN list.
StoreChoice store(const QString &code) { return {StoreScope::Store, code, {}}; }

}  // namespace

// One choices object is changed step by step, so each later check inherits what was set before it.
// Moving a block changes the statement that the following checks see.
TEST(BalanceNewSql, StatementsByPeriodModeStatusSortAndGrouping)
{
    NewBalanceChoices c;
    c.store = store("S1");
    // Holds each column of Head that is not inside Avg or Sum, as SQL demands of a grouped select.
    // A plain column added to Head therefore has to be added here too. M_DEPARTMENT leads because
    // no grouping has been chosen yet.
    const QString tail = "GROUP BY M_DEPARTMENT,S_PLUCODE, M_DESC, M_ODESC, M_SHORTDESC, M_COLOR, M_SIZE, M_TYPE,"
                         "M_BRAND, M_CATEGORY, M_GROUP, M_DEFAULT_SUPPLIER, M_STOCKPACK, M_UNITCOST ";
    // Both databases by qualified names, "Show All Balance": the empty pieces keep their separators.
    EXPECT_EQ(newBalanceSql(c),
              Head + "FROM \":NewStkBalStk:STK_MOVEMENT\" Stk Left Join \":NewStkBalApp:MAS_STOCK\" App on "
                     "(App.M_plulinkid=Stk.S_PlulinkID) \n\rWHERE S_STORE='S1' \n\r\n\r" + tail + "\n\r\n\r"
                     "ORDER BY M_DEPARTMENT,S_PLUCODE, M_DESC, M_ODESC, M_SHORTDESC, M_COLOR, M_SIZE, M_TYPE,"
                     "M_BRAND, M_CATEGORY, M_GROUP, M_DEFAULT_SUPPLIER, M_STOCKPACK, M_UNITCOST ");

    c.period = Period::LastYear;
    // Drops the database qualifier from both tables: the expected text joins plain
    // STK_MOVEMENT_LYR with plain MAS_STOCK.
    c.stockOnly = true;
    c.balanceStatus = 6;
    // Moves M_DESC in front of S_PLUCODE, in GROUP BY as well as in ORDER BY.
    c.sort = 1;
    c.grouping = NewGrouping::DefaultSupplier;
    // A region filters by the listed store codes, and its own code NORTH does not appear in the
    // expected condition. The apostrophe in O'B checks that list entries are escaped one by one.
    c.store = {StoreScope::Region, "NORTH", {"S1", "O'B"}};
    const QString sql = newBalanceSql(c);
    // The status is tested twice, on the stock row here and on the sum in Having below. With
    // status 6, stores holding 5 and -5 both pass the row test, yet their sum of 0 drops the item
    // from the result.
    EXPECT_TRUE(sql.contains("FROM STK_MOVEMENT_LYR Stk Left Join MAS_STOCK App on (App.M_plulinkid=Stk.S_PlulinkID) "
                             "\n\rWHERE S_STORE IN ('S1','O''B') \n\r and (Stk.S_Balance <> 0)\n\r"
                             "GROUP BY M_DEFAULT_SUPPLIER,M_DESC, S_PLUCODE, M_ODESC"))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains("M_BRAND, M_STOCKPACK, M_UNITCOST \n\rHaving SUM(Stk.S_Balance) <> 0\n\rORDER BY "
                             "M_DEFAULT_SUPPLIER,M_DESC, S_PLUCODE"))
        << sql.toStdString();
    // Turning stockOnly off again brings the qualified name back. The period suffix has to land
    // inside the quotes, directly after the table name.
    c.period = Period::LastMonth;
    c.stockOnly = false;
    EXPECT_TRUE(newBalanceSql(c).contains("FROM \":NewStkBalStk:STK_MOVEMENT_LMTH\" Stk"));

    // Row conditions begin with " and " because they are appended to a WHERE that already has the
    // store condition, while the Having texts start their own clause. Status 0 yields nothing for
    // both, so rows of any balance remain.
    const struct {
        int status;
        const char *condition, *having;
    } statuses[] = {{0, "", ""},
                    {1, " and (Stk.S_Balance > 0)", "Having SUM(Stk.S_Balance) > 0"},
                    {2, " and (Stk.S_Balance = 0)", "Having SUM(Stk.S_Balance) = 0"},
                    {3, " and (Stk.S_Balance < 0)", "Having SUM(Stk.S_Balance) < 0"},
                    {4, " and (Stk.S_Balance <= 0)", "Having SUM(Stk.S_Balance) <= 0"},
                    {5, " and (Stk.S_Balance >= 0)", "Having SUM(Stk.S_Balance) >= 0"},
                    {6, " and (Stk.S_Balance <> 0)", "Having SUM(Stk.S_Balance) <> 0"}};
    for (const auto &s : statuses) {
        EXPECT_EQ(newBalanceRowCondition(s.status), s.condition);
        EXPECT_EQ(newBalanceHaving(s.status), s.having);
    }
    // The trailing comma in the expected text proves that the grouping column comes first in GROUP
    // BY, since it must directly follow the keyword.
    const struct {
        NewGrouping grouping;
        const char *groupBy, *doc;
    } groupings[] = {
        {NewGrouping::Brand, "GROUP BY M_BRAND,", "(N) Stock Balance By Brand"},
        {NewGrouping::Category, "GROUP BY M_CATEGORY,", "(N) Stock Balance By Category"},
        {NewGrouping::Group, "GROUP BY M_GROUP,", "(N) Stock Balance By Group"},
        {NewGrouping::Department, "GROUP BY M_DEPARTMENT,", "(N) Stock Balance By Department"},
        {NewGrouping::DefaultSupplier, "GROUP BY M_DEFAULT_SUPPLIER,", "(N) Stock Balance By Supplier"}};
    for (const auto &g : groupings) {
        c.grouping = g.grouping;
        EXPECT_TRUE(newBalanceSql(c).contains(g.groupBy)) << g.groupBy;
        EXPECT_EQ(newBalanceDocName(g.grouping), g.doc);
    }
}

// The restriction is built as a bare term and newBalanceSql adds the " and " in front of it, so
// the term must not bring its own.
TEST(BalanceNewSql, RestrictedUsersStayInsideTheirRestriction)
{
    NewBalanceChoices c;
    c.store = store("S1");
    // Link kind 1 selects the brand column. The supplier table passed as the second argument
    // leaves no trace in a brand term; it is needed for the supplier restriction below.
    c.restrictionTerm = itemRestrictionTerm(linkRestriction(1, {"B1", "B2"}), "\":NewStkBalApp:MAS_STOCK_SUPP\"");
    EXPECT_EQ(c.restrictionTerm, "(App.M_Brand In ('B1','B2'))");
    EXPECT_TRUE(newBalanceSql(c).contains("WHERE S_STORE='S1' \n\r and (App.M_Brand In ('B1','B2'))\n\rGROUP BY"));
    // A supplier's items are found through the table of item and supplier links, not by
    // M_DEFAULT_SUPPLIER, so an item with several suppliers is visible to each of them.
    EXPECT_EQ(itemRestrictionTerm(supplierRestriction("S'1"), "\":NewStkBalApp:MAS_STOCK_SUPP\""),
              "(App.M_PluLinkID In (Select M_PluLinkID From \":NewStkBalApp:MAS_STOCK_SUPP\" Where M_Supplier = 'S''1'))");
    // With no restriction the term is empty, whatever table is passed.
    EXPECT_EQ(itemRestrictionTerm(session::UserRestriction{}, "x"), "");
}

TEST(BalanceNewSql, ClientFilterAndCriteriaOfOk)
{
    // The item code range is filled from the start although skuCode is still off, so the second
    // check also proves that a filled range is ignored until its switch is set.
    NewBalanceRanges r;
    r.plu = {"P1", "P9"};
    // The apostrophe is doubled in the client filter but printed as typed in the criteria.
    r.brand = {"", "B'9"};
    r.category = {"C1", "C2"};
    r.group = {"G1", "G2"};
    r.department = {"D1", "D2"};
    r.supplier = {"S1", "S2"};
    // Without "Filter" only the types are kept out, and no criteria print.
    NewBalanceFilterTexts t = newBalanceFilterTexts(r);
    // The type condition ends in a space and each range starts with " AND", which explains the
    // double space in the longer filters below.
    EXPECT_EQ(t.clientFilter, "M_Type<>'SI' and M_Type<>'HM' ");
    EXPECT_EQ(t.criteria, "");
    r.filter = true;
    t = newBalanceFilterTexts(r);
    EXPECT_EQ(t.clientFilter, "M_Type<>'SI' and M_Type<>'HM'  AND M_BRAND>='' AND M_BRAND<='B''9' AND "
                              "M_CATEGORY>='C1' AND M_CATEGORY<='C2' AND M_GROUP>='G1' AND M_GROUP<='G2' AND "
                              "M_DEPARTMENT>='D1' AND M_DEPARTMENT<='D2' AND M_DEFAULT_SUPPLIER>='S1' AND "
                              "M_DEFAULT_SUPPLIER<='S2'");
    // Lines are separated by a lone carriage return, with none after the last one.
    EXPECT_EQ(t.criteria, "Filter Criteria :-\rBrand From  to B'9\rCategory From C1 to C2\rGroup From G1 to G2\r"
                          "Department From D1 to D2\rSupplier From S1 to S2");
    // Choosing by item code replaces the five other ranges instead of adding to them: they are
    // still filled in r, but vanish from both texts.
    r.skuCode = true;
    t = newBalanceFilterTexts(r);
    EXPECT_EQ(t.clientFilter, "M_Type<>'SI' and M_Type<>'HM'  AND S_PLUCODE>='P1' AND S_PLUCODE<='P9'");
    EXPECT_EQ(t.criteria, "Filter Criteria :-\rProduct Code From P1 to P9");
}

TEST(BalanceNewSql, FiguresByCostBaseAndCurrency)
{
    // The values are all different, so a figure computed from the wrong field cannot match by
    // chance.
    const NewBalanceRow row{10, 5.5, 4, 3, 1};  // balance, unit cost, average cost, transit in, transit out
    // The total is balance × chosen cost, and the converted figure is that total × foreign ÷
    // local. The last case gives 10 × 4 = 40, then 40 × 3 ÷ 2 = 60. A local figure of 0 would
    // divide by zero, so the total is passed on unconverted.
    const struct {
        CostBase cost;
        CurrencyRate rate;
        double total, print, converted;
    } cases[] = {
        {CostBase::Unit, {"", 1, 1}, 55, 5.5, 55},         // no currency: local 1, foreign 1
        {CostBase::Unit, {"USD", 0, 3}, 55, 5.5, 55},      // a local figure of 0 converts nothing
        {CostBase::Unit, {"USD", 2, 3}, 55, 5.5, 82.5},    // 10 × 5.5 × 3 ÷ 2
        {CostBase::Average, {"USD", 2, 3}, 40, 4, 60},     // the row's average cost
    };
    for (const auto &c : cases) {
        const NewBalanceFigures f = newBalanceFigures(row, c.cost, c.rate);
        EXPECT_DOUBLE_EQ(f.totalCost, c.total);
        EXPECT_DOUBLE_EQ(f.printCost, c.print);
        EXPECT_DOUBLE_EQ(f.convertedCost, c.converted);
        // Transit changes only this figure: the costs above are based on the plain balance of 10,
        // not on 12.
        EXPECT_DOUBLE_EQ(f.balanceReal, 12);  // 10 + 3 − 1
    }
    // At least two decimals are shown, and further ones are kept rather than rounded away.
    EXPECT_EQ(currencyFigureText(1), "1.00");
    EXPECT_EQ(currencyFigureText(3.6725), "3.6725");
}

TEST(BalanceNewSql, RefreshStatementQuotesEveryValue)
{
    // Columns and values pair up by position. Numbers are quoted like texts, and an invalid
    // QVariant becomes a bare NULL, since a quoted one would store the word.
    EXPECT_EQ(itemCopyUpsertSql({"M_PLUCODE", "M_DESC", "M_UNITCOST", "M_CS_ROW", "M_REMARK"},
                                {QString("P1"), QString("Jo's Tea"), 1.25, 3, QVariant()}),
              "UPDATE OR INSERT INTO MAS_STOCK (M_PLUCODE,M_DESC,M_UNITCOST,M_CS_ROW,M_REMARK) values "
              "('P1','Jo''s Tea','1.25','3',NULL)");
    // Every column the report reads from the copy is refreshed.
    const QStringList columns = itemCopyColumns();
    // This list repeats by hand the item columns that Head and its join use. A new item column in
    // the statement goes unchecked until it is added here as well.
    for (const char *read : {"M_DESC", "M_ODESC", "M_SHORTDESC", "M_COLOR", "M_SIZE", "M_DEPARTMENT", "M_BRAND",
                             "M_CATEGORY", "M_GROUP", "M_STOCKPACK", "M_DEFAULT_SUPPLIER", "M_UNITCOST", "M_TYPE",
                             "M_ORDQTY", "M_NORMLEVL", "M_PLULINKID"})
        EXPECT_TRUE(columns.contains(read)) << read;

    // Both conditions must hold: the flag is true and the user's restriction hides no item.
    EXPECT_TRUE(mayRefreshItemCopy(session::UserRestriction{}, true));
    EXPECT_FALSE(mayRefreshItemCopy(session::UserRestriction{}, false));
    EXPECT_FALSE(mayRefreshItemCopy(linkRestriction(1, {"B1"}), true));
    EXPECT_TRUE(mayRefreshItemCopy(linkRestriction(1, {}), true));  // linked to no codes: sees every item
    EXPECT_FALSE(mayRefreshItemCopy(supplierRestriction("S1"), true));
}

TEST(AsByStoreSql, StatementAndCaptions)
{
    AsByStoreChoices c;
    // With default choices there is neither a status nor a store condition. The tests on M_CS_Row
    // and M_CS_Col keep only matrix items, so ordinary items never reach this report.
    EXPECT_EQ(asByStoreSql(c),
              "Select S_Store,M_Color M_AS_Code,Sum(S_Balance) S_balance,Sum(S_Balance * M_UnitCost) M_Cost_Total\n\r"
              "From ':DbStkbal2Stk:Stk_Movement' Stk\n\r"
              "Left Join ':DbStkbal2App:Mas_Stock' App on (M_PluLinkId=S_PluLinkId) Where M_CS_Row>0 and M_CS_Col>0\n\r"
              "   Group by S_Store, M_Color\n\rOrder by S_Store, M_Color");
    AsByStoreCaptions t = asByStoreCaptions(c);
    EXPECT_EQ(t.group, "Group by : Attribute");
    EXPECT_EQ(t.period, "Period : Month To Date");
    EXPECT_EQ(t.status, "Balance Status : All Balance");
    EXPECT_EQ(t.store, "Store : All Store");

    c.grouping = AsGrouping::Size;
    c.period = Period::LastYear;
    c.balanceStatus = 6;
    c.store = store("S'1");
    EXPECT_TRUE(asByStoreSql(c).contains("From ':DbStkbal2Stk:Stk_Movement_Lyr' Stk"));
    // The status and store conditions are appended after the matrix test, in this order, and
    // endsWith also proves that nothing follows the ORDER BY.
    EXPECT_TRUE(asByStoreSql(c).endsWith("\n\r and (Stk.S_Balance <> 0)  and S_Store='S''1'Group by S_Store, M_Size\n\r"
                                         "Order by S_Store, M_Size"))
        << asByStoreSql(c).toStdString();
    t = asByStoreCaptions(c);
    EXPECT_EQ(t.group, "Group by : Size");
    EXPECT_EQ(t.period, "Period : Last Year");
    EXPECT_EQ(t.status, "Balance Status : [+] & [-] Balance");
    // The caption shows the store code as typed, while the statement above doubles its apostrophe.
    EXPECT_EQ(t.store, "Store : S'1");

    // The statement uses the two store codes, whereas the caption names the region by its code.
    c.store = {StoreScope::Region, "NORTH", {"S1", "S2"}};
    c.balanceStatus = 1;
    c.period = Period::LastMonth;
    EXPECT_TRUE(asByStoreSql(c).contains("Stk_Movement_LMth"));
    EXPECT_TRUE(asByStoreSql(c).contains(" and (S_Balance > 0)  and S_Store In ( 'S1','S2') Group by"))
        << asByStoreSql(c).toStdString();
    EXPECT_EQ(asByStoreCaptions(c).store, "Region : NORTH");
    EXPECT_EQ(asByStoreCaptions(c).status, "Balance Status : [+] Balance");
}
