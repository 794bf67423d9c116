// The reorder and alert statements over store choice, grouping, sort and
// mode, and the suggested order from its worked figures.

#include "stockanalysis/StkOrdSql.h"

#include <gtest/gtest.h>

using namespace stockanalysis;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

// Pins the SQL text that the reorder and alert filter builds, and the arithmetic of the suggested
// order, without opening a database. The choices go through stkOrdWhere and stkOrdOrderBy on their
// own first, then through stkOrdSql, which combines the same clauses into a whole statement.
// Strings are compared in full, so blanks and line breaks count as well as terms. Further tests
// cover the presence check, the mapping from catalogue title to mode, and rounding.
TEST(StkOrdSql, WhereByModeStoreChoiceAndRestriction)
{
    // The modes differ in the column compared: M_OrdQty for reorder, M_MinLevel for alert. Both
    // use <=, so an item exactly at its level is listed.
    const QString reorder = "((Stk.S_Balance + Stk.S_Commit_In - Stk.S_Commit_Out) <= Mas.M_OrdQty)";
    const QString alert = "((Stk.S_Balance + Stk.S_Commit_In - Stk.S_Commit_Out) <= Mas.M_MinLevel)";
    // The level term comes first in each case, and store and restriction terms are appended with
    // "and". A region is expanded to its list of stores, so its own code "N" does not appear, and
    // a quote in a store code is doubled.
    const struct {
        StkOrdMode mode;
        StoreChoice store;
        QString restriction;
        QString where;
    } cases[] = {
        {StkOrdMode::Reorder, {StoreScope::All, {}, {}}, {}, "Where \r\n" + reorder},
        {StkOrdMode::Alert, {StoreScope::All, {}, {}}, {}, "Where \r\n" + alert},
        {StkOrdMode::Reorder, {StoreScope::Store, "S01", {}}, {}, "Where \r\n" + reorder + " and \r\n(Stk.S_Store = 'S01')"},
        {StkOrdMode::Alert, {StoreScope::Region, "N", {"S01", "S02"}}, {},
         "Where \r\n" + alert + " and \r\n(Stk.S_Store In ('S01','S02'))"},
        {StkOrdMode::Reorder, {StoreScope::Store, "O'K", {}}, {}, "Where \r\n" + reorder + " and \r\n(Stk.S_Store = 'O''K')"},
        {StkOrdMode::Reorder, {StoreScope::All, {}, {}}, "(Mas.M_Brand In ('B1'))",
         "Where \r\n" + reorder + " and \r\n(Mas.M_Brand In ('B1'))"},
    };
    for (const auto &c : cases) {
        // A new object for each case keeps one case's store or restriction from leaking into the
        // next.
        StkOrdChoices choices;
        choices.mode = c.mode;
        choices.store = c.store;
        choices.restrictionTerm = c.restriction;
        EXPECT_EQ(stkOrdWhere(choices), c.where);
    }
}

TEST(StkOrdSql, OrderByGroupingAndSort)
{
    // The position in each array is the number passed to stkOrdOrderBy, so the entries must follow
    // the order of the StkOrdGrouping values and of the sort choices. For example g = 1 and s = 2
    // give "Mas.M_Category,Mas.M_Alu,Mas.M_PluLinkID".
    const char *groups[] = {"Mas.M_Brand", "Mas.M_Category", "Mas.M_Group", "Mas.M_Department"};
    const char *sorts[] = {"", "Mas.M_Desc,", "Mas.M_Alu,", "Mas.M_Barcode,"};
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(stkOrdOrderBy(StkOrdGrouping(g), s),
                      QString(groups[g]) + "," + sorts[s] + "Mas.M_PluLinkID") << g << s;
    // Grouping by supplier ignores the sort choice: all four give the same order.
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(stkOrdOrderBy(StkOrdGrouping::Supplier, s), "MasSupp.M_Supplier,Mas.M_PluLinkID");
}

TEST(StkOrdSql, ItemAndSupplierStatements)
{
    // The list is used in both Select and Group By, because SQL wants each selected column that is
    // not aggregated to be grouped. A column added to one must be added to the other.
    const QString items = "Mas.M_PluCode, Mas.M_Desc, Mas.M_LinkCode, Mas.M_Type, Mas.M_Color, Mas.M_Size, "
                          "Mas.M_StockPack, Mas.M_ODesc, Mas.M_Group, Mas.M_Department, Mas.M_Category, Mas.M_Brand, "
                          "Mas.M_Barcode, Mas.M_Alu, Mas.M_CS_Row, Mas.M_CS_Col, Mas.M_UnitCost, Mas.M_OrderCost, "
                          "Mas.M_PluLinkID, Mas.M_NormLevel";
    // Levels are summed over the stores that pass the Where, just as balances are. An item with a
    // maximum of 20 listed for two stores has a TotalMaxLevel of 40.
    const QString sums = ", Sum(Mas.M_OrdQty) TotalOrdQty, Sum(Mas.M_MinLevel) TotalMinLevel, "
                         "Sum(Mas.M_MaxLevel) TotalMaxLevel, Sum(Stk.S_Balance) TotalBal, "
                         "Sum(Stk.S_Balance*Stk.S_AvgCost) TotalBalVal, Sum(Stk.S_Commit_In) TotalCmIn, "
                         "Sum(Stk.S_Commit_Out) TotalCmOut";
    // The mode is left unset here, and the expected M_OrdQty comparison shows that reorder is the
    // default.
    StkOrdChoices c;
    c.grouping = StkOrdGrouping::Category;
    c.sort = 1;
    c.store = {StoreScope::Store, "S01", {}};
    EXPECT_EQ(stkOrdSql(c),
              "Select " + items + sums + "\r\n"
              "From \":CoStkOrdFilterApp:Mas_Stock\" Mas\r\n"
              "Inner Join \":CoStkOrdFilterStk:Stk_Movement\" Stk on (Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n"
              "Where \r\n((Stk.S_Balance + Stk.S_Commit_In - Stk.S_Commit_Out) <= Mas.M_OrdQty) and \r\n"
              "(Stk.S_Store = 'S01')\r\n"
              "Group By " + items + "\r\n"
              "Order By Mas.M_Category,Mas.M_Desc,Mas.M_PluLinkID");
    // The same object is reused with sort still 1, yet the expected order has no M_Desc, since
    // supplier grouping drops it. Resetting the store removes the store term.
    c.mode = StkOrdMode::Alert;
    c.grouping = StkOrdGrouping::Supplier;
    c.store = {};
    // The supplier is selected and grouped too, so an item with two suppliers gives one row for
    // each. The blank before the line break after Group By belongs to the expected text.
    EXPECT_EQ(stkOrdSql(c),
              "Select " + items + ", MasSupp.M_Supplier" + sums + "\r\n"
              "From \":CoStkOrdFilterApp:Mas_Stock\" Mas\r\n"
              "Inner Join \":CoStkOrdFilterStk:Stk_Movement\" Stk on (Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n"
              "Inner Join \":CoStkOrdFilterApp:Mas_Stock_Supp\" MasSupp on (Mas.M_PluLinkID = MasSupp.M_PluLinkID) \r\n"
              "Where \r\n((Stk.S_Balance + Stk.S_Commit_In - Stk.S_Commit_Out) <= Mas.M_MinLevel)\r\n"
              "Group By " + items + ", MasSupp.M_Supplier \r\n"
              "Order By MasSupp.M_Supplier,Mas.M_PluLinkID");
}

TEST(StkOrdSql, PresenceCheckOfTheChosenStores)
{
    // A default store choice adds no Where, so a row of any store will do.
    EXPECT_EQ(stkOrdCheckSql({}), "Select First 1 S_Store From Stk_Movement");
    EXPECT_EQ(stkOrdCheckSql({StoreScope::Store, "S01", {}}),
              "Select First 1 S_Store From Stk_Movement Where (S_Store = 'S01')");
    EXPECT_EQ(stkOrdCheckSql({StoreScope::Region, "N", {"S01", "S'2"}}),
              "Select First 1 S_Store From Stk_Movement Where (S_Store In ('S01','S''2'))");
}

TEST(StkOrdSql, ModeOfTheCatalogueTitle)
{
    // Starting from Reorder means that the first check passes only if the function really writes
    // Alert; the second then shows it being set back.
    StkOrdMode mode = StkOrdMode::Reorder;
    EXPECT_TRUE(stkOrdModeOfTitle("Stock Alert Report", &mode));
    EXPECT_EQ(mode, StkOrdMode::Alert);
    EXPECT_TRUE(stkOrdModeOfTitle("Stock Reorder Report", &mode));
    EXPECT_EQ(mode, StkOrdMode::Reorder);
    EXPECT_FALSE(stkOrdModeOfTitle("Stock Balance Report", &mode));
}

TEST(StkOrdSql, SuggestedOrderFromTheWorkedFigures)
{
    // The need is max - balance - committed in + committed out, cut to whole normal orders and
    // multiplied by the cost. In the third case 30 - 4 - 2 + 3 = 27 gives five orders of 5, so 25
    // at 1.25 is 31.25. In the last case the plain quotient falls just under 3, so simple
    // truncation would lose an order.
    const struct {
        const char *name;
        double max, balance, cmIn, cmOut, norm, cost;
        double quantity, value;
    } cases[] = {
        {"x = 30 - 4 - 2 + 0 = 24, normal order 12", 30, 4, 2, 0, 12, 1.25, 24, 30},
        {"24 cut down to whole orders of 5", 30, 4, 2, 0, 5, 1.25, 20, 25},
        {"committed out adds to the need", 30, 4, 2, 3, 5, 1.25, 25, 31.25},
        {"over the maximum: x = -7 gives -5, toward zero", 10, 17, 0, 0, 5, 2, -5, -10},
        {"a small excess rounds toward zero to nothing", 10, 13, 0, 0, 5, 2, 0, 0},
        {"normal order 0 suggests nothing", 30, 4, 2, 0, 0, 1.25, 0, 0},
        {"order cost read as a currency: four decimals, a half to even", 3, 0, 0, 0, 3, 1.00005, 3, 3},
        {"binary noise: 0.3 / 0.1 is three orders; the value to four decimals", 0.3, 0, 0, 0, 0.1, 0.3333, 0.3, 0.1},
    };
    for (const auto &c : cases) {
        const Suggestion s = suggestedOrder(c.max, c.balance, c.cmIn, c.cmOut, c.norm, c.cost);
        EXPECT_DOUBLE_EQ(s.quantity, c.quantity) << c.name;
        EXPECT_DOUBLE_EQ(s.value, c.value) << c.name;
        // EXPECT_DOUBLE_EQ treats -0 and 0 as equal, so the sign bit is tested separately. A need
        // of -3 over orders of 5 truncates to -0, which could be printed with a minus sign.
        EXPECT_FALSE(std::signbit(s.quantity) && s.quantity == 0) << c.name << ": no negative zero";
    }
}
