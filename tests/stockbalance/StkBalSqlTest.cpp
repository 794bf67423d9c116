// Table tests of the balance statements, client filter, criteria and serial memo.

#include "stockbalance/StkBalSql.h"

#include "UserRestrictions.h"

#include <gtest/gtest.h>

using namespace stockbalance;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

namespace {

// Compares the SQL, filter texts and captions of the stock balance reports with expected strings;
// no statement is run. The constants hold the pieces that stay the same whatever is chosen, and
// the tests put the varying pieces between them or search the built text for them. Spaces and line
// breaks count, because the comparison is character by character. Several tests change a few
// fields of one choice object and build again, so later expectations rest on the fields set before
// them.
const QString Head =
    "Select \r\nMas.M_PluCode, Mas.M_Desc, \r\nMas.M_Type, Mas.M_Color, Mas.M_Size, \r\nMas.M_StockPack, Mas.M_ODesc, \r\n"
    "Mas.M_Group, Mas.M_DEFAULT_SUPPLIER, Mas.M_Department, \r\nMas.M_Category, Mas.M_Brand, Mas.M_Shelf, \r\n"
    "Mas.M_Sub_Brand, Mas.M_Sub_Category, Mas.M_Sub_Department, Mas.M_Sub_Group, \r\nMas.M_Barcode, Mas.M_Alu, \r\n"
    "Mas.M_CS_Row, Mas.M_CS_Col, \r\nMas.M_PluLinkID, \r\n";
// These totals use the average cost whatever cost base is chosen. With a balance of 10, 3 in
// transit out and 2 in transit in, TotalBalWHS is 7 and TotalBalEST is 9.
const QString Sums =
    "Sum(Stk.S_Commit_In) TotalCmIn, Sum(Stk.S_Commit_Out) TotalCmOut, \r\n"
    "Sum(Stk.S_TRANSIT_In) TotalTransitIn, Sum(Stk.S_TRANSIT_Out) TotalTransitOut, \r\n"
    "Sum(Stk.S_Balance-Stk.S_TRANSIT_Out) TotalBalWHS, Sum((Stk.S_Balance-Stk.S_TRANSIT_Out)*Stk.S_AvgCost) "
    "TotalBalWHSVal, Sum(Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In) TotalBalEST, "
    "Sum((Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In)*Stk.S_AvgCost) TotalBalESTVal";
// SQL wants each plain column of the select repeated here. The link ID and the sub levels are not
// in this piece, because the unit cost, price or supplier columns come in between, depending on
// the choices.
const QString GroupHead =
    "Group By \r\nMas.M_PluCode, Mas.M_Desc, \r\nMas.M_Type, Mas.M_Color, Mas.M_Size, \r\nMas.M_StockPack, Mas.M_ODesc, \r\n"
    "Mas.M_Group, Mas.M_DEFAULT_SUPPLIER, Mas.M_Department, \r\nMas.M_Category, Mas.M_Brand, Mas.M_Shelf, \r\n"
    "Mas.M_Barcode, Mas.M_Alu, \r\nMas.M_CS_Row, Mas.M_CS_Col, \r\n";
// The blank at the end is needed: a Having clause follows directly, with no line break.
const QString SubGroup = "Mas.M_Sub_Brand, Mas.M_Sub_Category, Mas.M_Sub_Department, Mas.M_Sub_Group ";

// For a region the statements use the list of stores; the region code itself does not show up in
// the SQL the tests expect.
StoreChoice store(StoreScope scope, const QString &code = {}, const QStringList &stores = {})
{
    return {scope, code, stores};
}

}  // namespace

TEST(StkBalSql, PlainBalanceByBrandOneStoreUnitCostIsTheWholeStatement)
{
    // The untouched defaults are part of the test: brand grouping, the table Stk_Movement, unit
    // cost, no price and no balance condition.
    BalanceChoices c;
    c.store = store(StoreScope::Store, "S1");
    // The item type condition belongs to the join, so the Where clause starts with the store. The
    // unit cost is a plain column and must therefore appear in the Group By as well.
    const QString expected =
        Head + "Mas.M_UnitCost PerCost, \r\nSum(Stk.S_Balance) TotalBal, Sum(Stk.S_Balance*Mas.M_UnitCost) TotalBalVal, \r\n" +
        Sums + " From \r\n\":CoStkBalFilterApp:Mas_Stock\" Mas\r\n"
               "Inner Join \":CoStkBalFilterStk:Stk_Movement\" Stk \r\nOn \r\n(Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n"
               " AND (MAS.M_TYPE='NM') Where (Stk.S_Store = 'S1')\r\n" +
        GroupHead + "Mas.M_UnitCost, \r\nMas.M_PluLinkID, \r\n" + SubGroup + "\r\nOrder By \r\nMas.M_Brand,Mas.M_PluLinkID";
    EXPECT_EQ(balanceSql(c), expected);
    EXPECT_EQ(balanceQueryName(c), "qryBal");
}

TEST(StkBalSql, SupplierPriceAverageRegionLastYearNegativeBalance)
{
    BalanceChoices c;
    c.grouping = Grouping::Supplier;
    c.withPrice = true;
    c.period = Period::LastYear;
    // State 3 asks for negative balances. It becomes a Having clause, since it tests the sum over
    // the stores and not a single row.
    c.balanceStatus = 3;
    c.sort = 2;  // ignored: the supplier grouping orders by item key
    c.cost = CostBase::Average;
    c.priceLevel = "L'1";
    c.store = store(StoreScope::Region, "N", {"S1", "S2", "S3"});
    // The average unit cost is total value over total balance: 10 pieces at 2 and 30 at 4 give 140
    // / 40 = 3.5. NullIf makes a zero balance yield null where the division would otherwise fail.
    // The price level and the two quantity conditions narrow the price join; each further matching
    // price row would count the item's stock again.
    const QString expected =
        Head + "Map.M_Price, \r\nMasSup.M_Supplier, \r\n"
               "Sum(Stk.S_Balance*Stk.S_AvgCost)/NullIf(Sum(Stk.S_Balance), 0) PerCost, \r\n"
               "Sum(Stk.S_Balance) TotalBal, Sum(Stk.S_Balance*Stk.S_AvgCost) TotalBalVal, \r\n" +
        Sums + ", Sum(Map.M_Price*Stk.S_Balance) TotalPriceVal\r\nFrom \r\n\":CoStkBalFilterApp:Mas_Stock\" Mas\r\n"
               "Inner Join \":CoStkBalFilterApp:Mas_Stock_Supp\" MasSup\r\nOn \r\n(Mas.M_PluLinkID = MasSup.M_PluLinkID)\r\n"
               "Inner Join \":CoStkBalFilterApp:Mas_Stock_Price\" Map\r\nOn \r\n(Mas.M_PluLinkID = Map.M_PluLinkID) \r\n"
               "Inner Join \":CoStkBalFilterStk:Stk_Movement_LYr\" Stk \r\nOn \r\n(Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n"
               " AND (MAS.M_TYPE='NM') Where (Stk.S_Store In ('S1','S2','S3')) and \r\n"
               "(Map.M_Level = 'L''1') and (Map.M_Qty = 1) and (Map.M_OfQty = 1)\r\n" +
        GroupHead + "\r\nMas.M_PluLinkID, \r\nMap.M_Price, \r\nMasSup.M_Supplier, \r\n" + SubGroup +
        "Having SUM(Stk.S_Balance) < 0\r\nOrder By \r\nMasSup.M_Supplier,Mas.M_PluLinkID";
    EXPECT_EQ(balanceSql(c), expected);
    // The name tells the report which columns to expect: S for the supplier column, P for the
    // price.
    EXPECT_EQ(balanceQueryName(c), "qryBalSP");
}

// The varying pieces over groupings, store choices, periods, balance states and cost bases.
TEST(StkBalSql, PiecesByChoice)
{
    // Each row fixes one combination and the pieces it must produce; together the rows cover
    // balance states 0 to 6 except 3, which the test above handles.
    struct Case {
        Grouping grouping;
        bool price;
        StoreChoice store;
        Period period;
        int status;
        int sort;
        CostBase cost;
        const char *query;
        // The order of the conditions depends on the grouping: here the price conditions come
        // before the store, while the supplier statement in the test above puts the store first.
        const char *where;  // line 29 after the item-type text
        const char *tail;   // from the sub-level group line on
    };
    // Sort 1 adds the description, 2 the Alu and 3 the barcode between the group column and the
    // link ID; 0 adds nothing. Grouping by default supplier differs from grouping by supplier: it
    // reads a column of Mas_Stock, needs no supplier join and does follow the sort choice.
    const Case cases[] = {
        {Grouping::Category, false, store(StoreScope::All), Period::MonthToDate, 0, 1, CostBase::Unit, "qryBal", "",
         "\r\nOrder By \r\nMas.M_Category,Mas.M_Desc,Mas.M_PluLinkID"},
        {Grouping::Group, true, store(StoreScope::All), Period::LastMonth, 1, 3, CostBase::Unit, "qryBalP",
         "Where (Map.M_Level = 'P1') and (Map.M_Qty = 1) and (Map.M_OfQty = 1)",
         "Having SUM(Stk.S_Balance) > 0\r\nOrder By \r\nMas.M_Group,Mas.M_Barcode,Mas.M_PluLinkID"},
        {Grouping::Department, true, store(StoreScope::Store, "S2"), Period::MonthToDate, 2, 0, CostBase::Average,
         "qryBalP", "Where (Map.M_Level = 'P1') and (Map.M_Qty = 1) and (Map.M_OfQty = 1) and \r\n(Stk.S_Store = 'S2')",
         "Having SUM(Stk.S_Balance) = 0\r\nOrder By \r\nMas.M_Department,Mas.M_PluLinkID"},
        {Grouping::Supplier, false, store(StoreScope::Store, "S'1"), Period::MonthToDate, 4, 0, CostBase::Unit,
         "qryBalS", "Where (Stk.S_Store = 'S''1')",
         "Having SUM(Stk.S_Balance) <= 0\r\nOrder By \r\nMasSup.M_Supplier,Mas.M_PluLinkID"},
        {Grouping::Shelf, false, store(StoreScope::Region, "R", {"A"}), Period::LastYear, 5, 2, CostBase::Average,
         "qryBal", "Where (Stk.S_Store In ('A'))",
         "Having SUM(Stk.S_Balance) >= 0\r\nOrder By \r\nMas.M_Shelf,Mas.M_Alu,Mas.M_PluLinkID"},
        {Grouping::DefaultSupplier, false, store(StoreScope::All), Period::MonthToDate, 6, 3, CostBase::Unit, "qryBal",
         "", "Having SUM(Stk.S_Balance) <> 0\r\nOrder By \r\nMas.M_Default_Supplier,Mas.M_Barcode,Mas.M_PluLinkID"},
    };
    for (const Case &k : cases) {
        BalanceChoices c;
        c.grouping = k.grouping;
        c.withPrice = k.price;
        c.store = k.store;
        c.period = k.period;
        c.balanceStatus = k.status;
        c.sort = k.sort;
        c.cost = k.cost;
        c.priceLevel = "P1";
        const QString sql = balanceSql(c);
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(balanceQueryName(c), k.query);
        // periodTable supplies the name here, so this checks that the statement uses it; the
        // literal table names are spelled out in other tests.
        EXPECT_TRUE(sql.contains("\":CoStkBalFilterStk:" + periodTable(k.period) + "\" Stk \r\n"));
        // Matching from the item type up to Group By also proves absence: with an empty where
        // text, nothing but a blank may stand between them.
        EXPECT_TRUE(sql.contains("\r\n AND (MAS.M_TYPE='NM') " + QString(k.where) + "\r\nGroup By \r\n"));
        // Anchored at the end of the statement, so state 0 passes only when no Having clause was
        // written.
        EXPECT_TRUE(sql.endsWith(SubGroup + k.tail));
        // Comparing two booleans checks both ways: the unit cost must be there for CostBase::Unit
        // and must be missing for the average.
        EXPECT_EQ(sql.contains("Mas.M_UnitCost PerCost"), k.cost == CostBase::Unit);
        // Under the average cost base the unit cost may not be grouped on, since it is not
        // selected there.
        EXPECT_EQ(sql.contains("\r\nMas.M_UnitCost, \r\nMas.M_PluLinkID, \r\n"), k.cost == CostBase::Unit);
        EXPECT_EQ(sql.contains("Sum(Stk.S_Balance*Stk.S_AvgCost) TotalBalVal"), k.cost == CostBase::Average);
    }
}

// The listing is a separate, shorter statement: it sums the previous balance and has no cost,
// price or transit totals.
TEST(StkBalSql, StockTakeStatementsBySupplierAndOtherwise)
{
    BalanceChoices c;
    c.mode = BalanceMode::StockTake;
    c.grouping = Grouping::Supplier;
    c.withPrice = true;  // hidden in the listing: no effect
    c.store = store(StoreScope::Store, "S1");
    // The same column list serves the select and the Group By. The shelf comes last here, after
    // the link ID, unlike in the balance statement.
    const QString items =
        "Mas.M_PluCode, Mas.M_Desc, \r\nMas.M_Type, Mas.M_Color, Mas.M_Size, \r\nMas.M_StockPack, Mas.M_ODesc, \r\n"
        "Mas.M_Group, Mas.M_DEFAULT_SUPPLIER, Mas.M_Department, \r\nMas.M_Category, Mas.M_Brand, \r\n"
        "Mas.M_Barcode, Mas.M_Alu, \r\nMas.M_CS_Row, Mas.M_CS_Col, \r\nMas.M_PluLinkID, Mas.M_Shelf, \r\n";
    // The flag is selected and grouped on, so an item with rows under both Y and K gives two
    // lines.
    const QString expected =
        "Select \r\n" + items +
        "MasSup.M_Supplier, \r\nStk.S_StkTake_Flag, \r\nSum(Stk.S_Balance_Prev) TotalBalPrev \r\nFrom \r\n"
        "\":CoStkBalFilterApp:Mas_Stock\" Mas\r\nInner Join \":CoStkBalFilterApp:Mas_Stock_Supp\" MasSup\r\nOn \r\n"
        "(Mas.M_PluLinkID = MasSup.M_PluLinkID)\r\nInner Join \":CoStkBalFilterStk:Stk_Movement\" Stk \r\nOn \r\n"
        "(Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n AND (MAS.M_TYPE='NM') Where (Stk.S_Store = 'S1') and \r\n"
        "(Stk.S_StkTake_Flag = 'Y' or Stk.S_StkTake_Flag = 'K')\r\nGroup By \r\n" +
        items + "MasSup.M_Supplier, \r\nStk.S_StkTake_Flag \r\nOrder By \r\nMasSup.M_Supplier,Mas.M_PluLinkID";
    EXPECT_EQ(balanceSql(c), expected);
    EXPECT_EQ(balanceQueryName(c), "qryBalST");

    // The same choices are reused with another grouping, so the store, the mode and the ticked
    // price still apply.
    c.grouping = Grouping::Shelf;
    c.sort = 1;
    const QString shelf = balanceSql(c);
    EXPECT_EQ(balanceQueryName(c), "qryBalT");
    // The supplier join has to go with the supplier grouping; left in, it would repeat an item's
    // balance for each of its suppliers.
    EXPECT_FALSE(shelf.contains("MasSup"));
    EXPECT_TRUE(shelf.endsWith("Stk.S_StkTake_Flag \r\nOrder By \r\nMas.M_Shelf,Mas.M_Desc,Mas.M_PluLinkID"));
}

TEST(StkBalSql, RestrictionTermFollowsTheConditionsAndIsQuoted)
{
    // The supplier grouping already joins MasSup, so the term can name its column directly.
    EXPECT_EQ(restrictionSqlTerm(Grouping::Supplier, supplierRestriction("SU'P")), "(MasSup.M_Supplier = 'SU''P')");
    // Other groupings have no supplier join, so the term looks the item up in a subselect. That
    // also keeps an item with several suppliers from being counted more than once.
    EXPECT_EQ(restrictionSqlTerm(Grouping::Brand, supplierRestriction("SUP")),
              "(Mas.M_PluLinkID In (Select M_PluLinkID From \":CoStkBalFilterApp:Mas_Stock_Supp\" Where M_Supplier = 'SUP'))");
    EXPECT_EQ(restrictionSqlTerm(Grouping::Brand, linkRestriction(1, {"B1"})), "(Mas.M_Brand In ('B1'))");
    // No linked codes means no term at all; an empty In list would not be valid SQL.
    EXPECT_EQ(restrictionSqlTerm(Grouping::Brand, linkRestriction(2, {})), "");

    BalanceChoices c;
    // The term goes in as it stands, already quoted by restrictionSqlTerm. Alone it opens the
    // Where clause; with a store chosen it follows the store condition.
    c.restrictionTerm = "(Mas.M_Brand In ('B1'))";
    EXPECT_TRUE(balanceSql(c).contains(" AND (MAS.M_TYPE='NM') Where (Mas.M_Brand In ('B1'))\r\nGroup By"));
    c.store = store(StoreScope::Store, "S1");
    EXPECT_TRUE(balanceSql(c).contains("Where (Stk.S_Store = 'S1') and \r\n(Mas.M_Brand In ('B1'))\r\n"));
}

TEST(StkBalSql, PresenceCheckAndCaptions)
{
    // A presence check reads one row at most, whatever the stores hold.
    EXPECT_EQ(presenceCheckSql(Period::MonthToDate, store(StoreScope::All)), "Select First 1 S_Store From Stk_Movement");
    // Unlike the balance statement, this one uses the bare table name and columns without an
    // alias. The period picks the table.
    EXPECT_EQ(presenceCheckSql(Period::LastMonth, store(StoreScope::Store, "S'1")),
              "Select First 1 S_Store From Stk_Movement_LMth Where (S_Store = 'S''1')");
    EXPECT_EQ(presenceCheckSql(Period::LastYear, store(StoreScope::Region, "R", {"A", "B"})),
              "Select First 1 S_Store From Stk_Movement_LYr Where (S_Store In ('A','B'))");
    EXPECT_EQ(periodCaption(Period::LastMonth), "Last Month");
    // Has to agree with the sort numbers of the statement, where 2 orders by Mas.M_Alu.
    EXPECT_EQ(sortCaption(2), "Alu");
    // The printed balance status is the report's wording, never the combo's.
    const QStringList balances = {"All Balance",       "[+] Balance",       "[0] Balance",      "[-] Balance",
                                  "[0] & [-] Balance", "[0] & [+] Balance", "[+] & [-] Balance"};
    // Checked first because the loop below indexes the combo's items by the same number.
    ASSERT_EQ(balanceStatusItems().size(), balances.size());
    // The index is the balanceStatus of the statement, so the wording must match its condition: 3
    // is [-] for < 0, and 4 is [0] & [-] for <= 0.
    for (int i = 0; i < balances.size(); ++i)
        EXPECT_EQ(balanceCaption(i), balances[i]) << balanceStatusItems()[i].toStdString();
    // One past the last state gives an empty caption and no failure.
    EXPECT_EQ(balanceCaption(7), "");
    EXPECT_EQ(whereText({}), "");
    // Empty parts are skipped, so callers can pass optional conditions without leaving a stray
    // "and" behind.
    EXPECT_EQ(whereText({"", "(a)", "", "(b)"}), "Where (a) and \r\n(b)");
    // Left without a value on purpose of the call: modeOfTitle fills it when it returns true, and
    // it is read just after that case.
    BalanceMode mode;
    EXPECT_TRUE(modeOfTitle("Stock Take Listing", &mode));
    EXPECT_EQ(mode, BalanceMode::StockTake);
    EXPECT_FALSE(modeOfTitle("Stock Balance Report (New)", &mode));
}

namespace {

// Each range has its own letters, so a builder that mixes up two fields shows in the text: SB9 can
// come from the sub brand alone.
BalanceRanges fullRanges()
{
    BalanceRanges r;
    r.plu = {"", "P9"};
    r.brand = {"", "B9"};
    r.category = {"C1", "C9"};
    r.group = {"", "G9"};
    r.department = {"", "D9"};
    r.shelf = {"H1", "H9"};
    r.supplier = {"S1", "S9"};
    r.subBrand = {"", "SB9"};
    r.subDepartment = {"", "SD9"};
    return r;
}

// Opens each filter, with or without ranges. It ends in "and", so a condition has to follow; the
// unticked filter has the same text without that last "and".
const QString Fix = "(M_Type <> 'SI') and (M_Type <> 'HM') and \r\n(M_CS_Row >= 0) and (M_CS_Col >= 0) and \r\n";

}  // namespace

TEST(StkBalClientFilter, TextsByGroupingAndUser)
{
    // One row changes the common ranges or the user through set and gives both texts. Rows without
    // a set function run with the ranges as they are.
    struct Case {
        const char *name;
        Grouping grouping;
        std::function<void(BalanceRanges &, framework::filter::OwnRange &)> set;
        QString filter;
        QString criteria;
    };
    // The four class ranges are joined in a fixed order. The shelf case continues them with "and",
    // while the other groupings close them with a line break.
    const QString classes = "(M_Brand >= '') and (M_Brand <= 'B9') and \r\n(M_Category >= 'C1') and (M_Category <= 'C9') and \r\n"
                            "(M_Group >= '') and (M_Group <= 'G9') and \r\n(M_Department >= '') and (M_Department <= 'D9')";
    const QString classLines = "Brand      :  To B9\r\nCategory   : C1 To C9\r\nGroup      :  To G9\r\nDepartment :  To D9";
    // A user's own restriction replaces the ranges: the supplier login is held to S1 although the
    // range runs to S9. With skuCode set, the Plu range takes the place of the four class ranges,
    // though the shelf grouping keeps its shelf range.
    const Case cases[] = {
        {"supplier login", Grouping::Supplier, [](BalanceRanges &, framework::filter::OwnRange &s) { s.user = supplierRestriction("S1"); },
         Fix + "(M_Supplier = 'S1')", "Supplier : S1"},
        {"supplier", Grouping::Supplier, {}, Fix + "(M_Supplier >= 'S1') and (M_Supplier <= 'S9')", "Supplier : S1 To S9"},
        {"shelf by sku", Grouping::Shelf, [](BalanceRanges &r, framework::filter::OwnRange &) { r.skuCode = true; },
         Fix + "(M_PluCode >= '') and (M_PluCode <= 'P9') and \r\n(M_Shelf >= 'H1') and (M_Shelf <= 'H9')",
         "Plu Code   :  To P9\r\nShelf      : H1 To H9"},
        {"shelf", Grouping::Shelf, {}, Fix + classes + " and \r\n(M_Shelf >= 'H1') and (M_Shelf <= 'H9')",
         classLines + "\r\nShelf      : H1 To H9"},
        {"link all", Grouping::Brand,
         [](BalanceRanges &, framework::filter::OwnRange &s) {
             s.user = linkRestriction(1, {"B1", "B2"});
             // Ticking "All" means all the codes linked to the user, not all brands: the filter
             // lists B1 and B2, while the criteria text just says All.
             s.allTicked = true;
         },
         Fix + "((M_Brand='B1') or (M_Brand='B2'))", "Brand : All"},
        {"link one", Grouping::Group,
         [](BalanceRanges &r, framework::filter::OwnRange &s) {
             s.user = linkRestriction(3, {"G'1", "G2"});
             // For a link-restricted user the from value is the one chosen code, compared with
             // "="; the upper end G9 left in the range is ignored. The quote is doubled in the
             // filter but printed plainly in the criteria.
             r.group.from = "G'1";
         },
         Fix + "(M_Group = 'G''1')", "Group : G'1"},
        {"sku", Grouping::Brand, [](BalanceRanges &r, framework::filter::OwnRange &) { r.skuCode = true; },
         Fix + "(M_PluCode >= '') and (M_PluCode <= 'P9')", "Plu Code   :  To P9"},
        {"classes", Grouping::Category, {}, Fix + classes + "\r\n", classLines + "\r\n"},
        {"sub levels and default supplier", Grouping::DefaultSupplier,
         [](BalanceRanges &r, framework::filter::OwnRange &) {
             // These parts depend on their switches: the "classes" row has the same ranges set but
             // prints neither sub levels nor supplier.
             r.subBrandVisible = r.subDepartmentVisible = true;
             r.supplierEnabled = true;
         },
         Fix + classes + "\r\n and (M_Sub_Brand >= '') and (M_Sub_Brand <= 'SB9')  \r\n"
                         " and (M_Sub_Department >= '') and (M_Sub_Department <= 'SD9') \r\n"
                         " and (M_Default_Supplier>='S1')  and (M_Default_Supplier<='S9') ",
         classLines + "\r\nSub Brand  :  To SB9\r\nSub Dept   :  To SD9\r\nSupplier   : S1 To S9\r\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Built afresh for each row, so what one set function changes does not reach the next.
        BalanceRanges r = fullRanges();
        framework::filter::OwnRange s;
        // Calling an empty std::function throws, hence the check.
        if (k.set)
            k.set(r, s);
        const ClientFilterTexts t = clientFilterTexts(k.grouping, true, r, s);
        EXPECT_EQ(t.clientFilter, k.filter);
        EXPECT_EQ(t.criteria, "Filter Criteria :-\r\n" + k.criteria);
        EXPECT_EQ(t.errors, "");
    }
}

// Covers the filter switched off, then reversed ranges, where the from code sorts after the to
// code.
TEST(StkBalClientFilter, UntickedFilterKeepsTheExclusionsOnlyAndErrorsListInOrder)
{
    const ClientFilterTexts off = clientFilterTexts(Grouping::Brand, false, fullRanges(), {});
    EXPECT_EQ(off.clientFilter, "(M_Type <> 'SI') and (M_Type <> 'HM') and \r\n(M_CS_Row >= 0) and (M_CS_Col >= 0)");
    // Not even the "Filter Criteria" heading is printed when the filter is off.
    EXPECT_EQ(off.criteria, "");

    // Further ranges are reversed step by step on this one object; each check shows which of them
    // the grouping looks at.
    BalanceRanges r = fullRanges();
    r.brand = {"B9", "B1"};
    r.department = {"D9", "D1"};
    r.shelf = {"H9", "H1"};
    r.subBrand = {"Z", "A"};  // sub levels are not checked
    r.subBrandVisible = true;
    // The reversed shelf range goes unmentioned because the brand grouping does not filter by
    // shelf. The next check uses the same ranges with the shelf grouping and does report it.
    EXPECT_EQ(clientFilterTexts(Grouping::Brand, true, r, {}).errors, "Brand : Error !\r\nDepartment : Error !\r\n");
    EXPECT_EQ(clientFilterTexts(Grouping::Shelf, true, r, {}).errors,
              "Brand : Error !\r\nDepartment : Error !\r\nShelf : Error !\r\n");
    r.supplier = {"S9", "S1"};
    // Brand and department are still reversed, but the supplier grouping filters by supplier
    // alone.
    EXPECT_EQ(clientFilterTexts(Grouping::Supplier, true, r, {}).errors, "Supplier : Error !\r\n");
    const framework::filter::OwnRange login{supplierRestriction("S1")};
    // A supplier login is held to its own code and the range is not used, so its reversed ends are
    // no error.
    EXPECT_EQ(clientFilterTexts(Grouping::Supplier, true, r, login).errors, "");
    // A link-restricted user's emptied level is the only error said: its other ranges are not its own.
    const framework::filter::OwnRange brandUser{linkRestriction(1, {"B1"})};
    EXPECT_EQ(clientFilterTexts(Grouping::Brand, true, BalanceRanges{}, brandUser).errors,
              "Brand : Please choose a code or tick \"All\".\r\n");
}

// The statement returns the link ID beside each serial number, so one result can serve all items
// of the report. The unusual line break and the blank at the end are part of the expected text.
TEST(StkBalSerials, OneQueryForTheReportByStoreChoice)
{
    EXPECT_EQ(serialNumbersSql(store(StoreScope::All)), "Select S_PluLinkID, S_Sn From Stk_Movement_Sn\n\rWhere S_Status='F' ");
    EXPECT_EQ(serialNumbersSql(store(StoreScope::Store, "S'1")),
              "Select S_PluLinkID, S_Sn From Stk_Movement_Sn\n\rWhere S_Status='F' And (S_Store = 'S''1')");
    EXPECT_EQ(serialNumbersSql(store(StoreScope::Region, "R", {"A", "B"})),
              "Select S_PluLinkID, S_Sn From Stk_Movement_Sn\n\rWhere S_Status='F' And (S_Store In ('A','B'))");
}

TEST(StkBalStoreTotalSql, StatementByChoice)
{
    StoreTotalChoices c;
    // Balances are summed over the stores and the latest S_LPDATE is taken. The left join keeps
    // movement rows that have no stock item. The group column is selected a second time as
    // M_SUBGROUP, so its reader can use one name for any grouping.
    EXPECT_EQ(storeTotalSql(c),
              "SELECT M_BRAND M_SUBGROUP,M_PLUCODE, M_BARCODE, M_ALU, M_DESC, M_COLOR, M_SIZE, M_UNITCOST, M_CS_ROW, "
              "M_CS_COL,M_BRAND,M_CATEGORY,M_DEPARTMENT,M_GROUP, M_DEFAULT_SUPPLIER,S_PLULINKID, Max(S_LPDATE) S_LPDATE, "
              "SUM(S_BALANCE) S_BALANCE FROM \":CoStkBalFilterStk:Stk_Movement\" STK LEFT JOIN  "
              "\":CoStkBalFilterApp:Mas_Stock\" MAS  ON M_PLULINKID=S_PLULINKID WHERE S_PLULINKID<>'' "
              "GROUP BY M_PLUCODE, M_BARCODE, M_ALU, M_DESC, M_SIZE, M_COLOR, M_UNITCOST, M_CS_ROW, M_CS_COL, S_PLULINKID, "
              "M_BRAND,M_CATEGORY,M_DEPARTMENT,M_GROUP, M_DEFAULT_SUPPLIER ORDER BY M_BRAND,M_PLUCODE,M_SIZE, M_COLOR");
    c.grouping = Grouping::Supplier;
    c.period = Period::LastMonth;
    c.balanceStatus = 1;
    c.store = "S'1";
    // Without sorting by size the order stops at the Plu code; colour drops out together with
    // size.
    c.sortBySize = false;
    const QString sql = storeTotalSql(c);
    // Here the supplier grouping uses the default supplier column, so no supplier join is needed.
    EXPECT_TRUE(sql.startsWith("SELECT M_DEFAULT_SUPPLIER M_SUBGROUP,"));
    EXPECT_TRUE(sql.contains("FROM \":CoStkBalFilterStk:Stk_Movement_LMth\" STK "));
    // The balance state is a Where condition here and tests each movement row before the sum. With
    // 5 in one store and -2 in another, state 1 keeps the 5 and totals 5, whereas the Having
    // clause of balanceSql would test the sum, 3.
    EXPECT_TRUE(sql.contains("WHERE S_PLULINKID<>''  AND (Stk.S_Balance > 0) AND S_STORE='S''1' GROUP BY"));
    EXPECT_TRUE(sql.endsWith("ORDER BY M_DEFAULT_SUPPLIER,M_PLUCODE"));
    c.balanceStatus = 4;
    // With the store cleared, its condition disappears and the restriction term follows the
    // balance state directly.
    c.store.clear();
    c.restrictionTerm = "(Mas.M_Brand In ('B1'))";
    EXPECT_TRUE(storeTotalSql(c).contains("WHERE S_PLULINKID<>''  AND (Stk.S_Balance <= 0) AND (Mas.M_Brand In ('B1')) GROUP BY"));
}
