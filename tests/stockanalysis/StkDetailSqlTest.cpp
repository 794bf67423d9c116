// The stock detail statements: the ledger's conditions by store choice and
// status, its orders and document names; the area status, latest purchase,
// latest supplier stock and daily receive texts with the user's restriction.

#include "stockanalysis/detail/StkDetailSql.h"

#include <gtest/gtest.h>

using namespace stockanalysis::detail;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

namespace {

// Compares the SQL text made by the stock detail builders with the expected wording, without a
// database: each test fills a choices structure, calls the builder and checks the result down to
// spaces and line ends. The choices are changed step by step within a test, so a value set early
// still holds in later checks unless it is cleared. This helper gives the ledger tests a fixed
// range of March 2026, with the store and status left to the caller.
LedgerChoices ledger(StoreChoice store, int status = 0)
{
    LedgerChoices c;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    c.store = store;
    c.status = status;
    return c;
}

}  // namespace

// The status limits the lines and not the headers: status 3 adds S_Status = 'P' to the line query,
// while the header query of the same case holds only store and dates. Status 0 adds nothing, 1
// leaves out T and 4 keeps T alone.
TEST(StkDetailSql, LedgerConditionsByStoreChoiceAndStatus)
{
    // Dates are written month first, and both ends of the range are included.
    const QString dates = "S_Date >= '03/01/2026' and S_Date <= '03/31/2026'";
    const struct {
        StoreChoice store;
        int status;
        // Starts with "and" because the line query already has a condition on the item's link id.
        QString line;    // the line query's condition
        // Starts with "Where" because this condition is the header query's first; its store column
        // is S_Store_From where the lines have S_Store.
        QString header;  // the header query's condition
    } cases[] = {
        {{StoreScope::All, {}, {}}, 0, "and " + dates, "Where " + dates},
        {{StoreScope::Store, "S01", {}}, 3,
         "and ((S_Store = 'S01') or (S_Store_To = 'S01')) and " + dates + " and (S_Status = 'P')",
         "Where ((S_Store_From = 'S01') or (S_Store_To = 'S01')) and " + dates},
        {{StoreScope::Region, "N", {"S01", "S'2"}}, 1,
         "and ((S_Store In ('S01','S''2')) or (S_Store_To In ('S01','S''2'))) and " + dates + " and (S_Status <> 'T')",
         "Where ((S_Store_From In ('S01','S''2')) or (S_Store_To In ('S01','S''2'))) and " + dates},
        {{StoreScope::All, {}, {}}, 4, "and " + dates + " and (S_Status = 'T')", "Where " + dates},
    };
    for (const auto &c : cases) {
        const LedgerChoices choices = ledger(c.store, c.status);
        EXPECT_EQ(ledgerLineSql(choices),
                  "Select S_PluLinkID, S_ID, S_Qty, S_Store, S_Store_to, S_Document, S_Date From Stk_SLedger\r\n"
                  "where S_PluLinkID=:M_PluLinkID\r\n" + c.line + "\r\nOrder By \r\nS_Date, S_Store, S_Document");
        EXPECT_EQ(ledgerHeaderSql(choices),
                  "Select S_ID, S_RefNo, S_Supplier, S_Customer From Stk_MLedger\r\n" + c.header);
    }
    // Fetches one row at most, as the question is only whether there is a document at all; for all
    // stores there is no condition.
    EXPECT_EQ(ledgerCheckSql({StoreScope::All, {}, {}}), "Select First 1 S_Store_From From Stk_MLedger");
    // Looks at the sending store only, unlike the line condition, which also accepts the
    // destination.
    EXPECT_EQ(ledgerCheckSql({StoreScope::Region, "N", {"S01", "S02"}}),
              "Select First 1 S_Store_From From Stk_MLedger Where (S_Store_From In ('S01','S02'))");
}

// The items come from a subselect of distinct link ids, so an item appears once however many
// ledger lines it has. The user's restriction stands after the closing bracket, since it tests
// columns of the item table and not of the ledger.
TEST(StkDetailSql, LedgerItemQueryByGroupingWithRestriction)
{
    LedgerChoices c = ledger({StoreScope::Store, "S01", {}});
    c.grouping = DetailGrouping::Category;
    // Sort 2 puts M_Alu between the grouping column and the link id.
    c.sort = 2;
    c.restrictionTerm = "(Mas.M_Category In ('C1'))";
    EXPECT_EQ(ledgerItemSql(c),
              "Select Mas.M_Plucode, Mas.M_LinkCode, Mas.M_Barcode, Mas.M_Alu, Mas.M_PluLinkID, Mas.M_Desc, "
              "Mas.M_ODesc, Mas.M_Color, Mas.M_Size, Mas.M_Group, Mas.M_Department, Mas.M_Category, Mas.M_Brand, "
              "Mas.M_StockPack, Mas.M_CS_Row, Mas.M_CS_Col\r\n"
              "From \":CoStkLedgerFilterApp:Mas_Stock\" Mas\r\n"
              "where Mas.M_PluLinkID In (Select Distinct (Stk.S_PluLinkID) From \":CoStkLedgerFilterStk:Stk_SLedger\" Stk\r\n"
              "Where \r\n"
              "((Stk.S_Store = 'S01') or (Stk.S_Store_To = 'S01')) and Stk.S_Date >= '03/01/2026' and "
              "Stk.S_Date <= '03/31/2026') and (Mas.M_Category In ('C1'))\r\n"
              "Order By \r\nMas.M_Category,Mas.M_Alu,Mas.M_PluLinkID");
    // Grouped by supplier, the query reads the item-supplier table, under the same alias Mas, so
    // an item gives one row per supplier. Sort 2 is still set but has no effect: the order is
    // supplier and link id.
    c.grouping = DetailGrouping::Supplier;
    c.restrictionTerm = "(Mas.M_Supplier = 'SUP1')";
    const QString supp = ledgerItemSql(c);
    EXPECT_TRUE(supp.startsWith("Select Mas.M_Plucode, Mas.M_LinkCode, Mas.M_PluLinkID, Mas.M_Supplier, Mas.M_CS_Row, "
                                "Mas.M_CS_Col\r\nFrom \":CoStkLedgerFilterApp:Mas_Stock_Supp\" Mas\r\n"));
    EXPECT_TRUE(supp.endsWith(") and (Mas.M_Supplier = 'SUP1')\r\nOrder By \r\nMas.M_Supplier,Mas.M_PluLinkID"))
        << supp.toStdString();
}

// The link id ends every item order, so items with equal sort values still come in a fixed order.
TEST(StkDetailSql, OrdersAndNames)
{
    // Sort 0 adds no column of its own between the brand and the link id.
    EXPECT_EQ(detailItemOrder(DetailGrouping::Brand, 0, {}), "Mas.M_Brand,Mas.M_PluLinkID");
    EXPECT_EQ(detailItemOrder(DetailGrouping::Group, 3, {}), "Mas.M_Group,Mas.M_Barcode,Mas.M_PluLinkID");
    // The third argument names the supplier column to order by, for a query in which it belongs to
    // the joined table MasSupp.
    EXPECT_EQ(detailItemOrder(DetailGrouping::Supplier, 1, "MasSupp.M_Supplier"), "MasSupp.M_Supplier,Mas.M_PluLinkID");
    // The ledger orders use the same three columns and differ only in which comes first.
    EXPECT_EQ(ledgerLineOrder(1), "S_Store, S_Date, S_Document");
    EXPECT_EQ(ledgerLineOrder(2), "S_Document, S_Date, S_Store");
    // Pairs of document letter and printed name; the last pair shows that an unknown letter is
    // returned as it is.
    const QStringList names = {"Q", "Quotation", "S", "Sales Order", "D", "Delivery Order", "P", "Purchase Order",
                               "R", "Receiving", "A", "Adjustment", "E", "Return Outwards", "O", "Transfer Out",
                               "C", "Production", "T", "Stock Take", "B", "Internal Billing",
                               "N", "Supplier Return Note", "X", "X"};
    // Steps by two over the pairs, so the list must keep an even length.
    for (qsizetype i = 0; i < names.size(); i += 2)
        EXPECT_EQ(ledgerDocumentName(names[i]), names[i + 1]);
    EXPECT_EQ(purcRecordOrder(2), "S_LPCost, S_Supplier, S_LPDate");
    EXPECT_EQ(suppHistoryOrder(3),
              "Order By Stk_Stock_Supp.S_Supplier,Stk_Stock_Supp.S_Store,Stk_Stock_Supp.S_PluLinkID");
}

// The position in both lists is the balance choice: 0 has an empty term and so no condition, and 4
// joins the zero and negative cases into one comparison.
TEST(StkDetailSql, AreaStatusByBalanceAndGrouping)
{
    const QString terms[] = {"", "(Stk.S_Balance > 0)", "(Stk.S_Balance = 0)", "(Stk.S_Balance < 0)",
                             "(Stk.S_Balance <= 0)"};
    const QString captions[] = {"All Balance", "Positive Balance", "Zero Balance", "Nagative Balance",
                                "Zero & Nagative Balance"};
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(tracBalanceTerm(b), terms[b]);
        EXPECT_EQ(tracBalanceCaption(b), captions[b]);
    }
    TracChoices c;
    c.balance = 4;
    // The quote in the store code checks that it is doubled in the SQL: S'1 becomes 'S''1'.
    c.store = "S'1";
    c.grouping = DetailGrouping::Supplier;
    c.restrictionTerm = "(MasSupp.M_Supplier = 'SUP1')";
    const QString sql = tracSql(c);
    EXPECT_TRUE(sql.contains("Mas.M_PluLinkID, MasSupp.M_Supplier,\r\n"));
    // The supplier table is an inner join, so an item without a supplier is left out and one with
    // two suppliers gives two rows.
    EXPECT_TRUE(sql.contains("From \r\n\":CoStkTracFilterApp:Mas_Stock\" Mas\r\n"
                             "Inner Join \":CoStkTracFilterStk:Stk_Movement\" Stk On \r\n"
                             "(Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n"
                             "Inner Join \":CoStkTracFilterApp:Mas_Stock_Supp\" MasSupp On \r\n"
                             "(Mas.M_PluLinkID = MasSupp.M_PluLinkID) \r\n"
                             "Where \r\n(Stk.S_Balance <= 0) and \r\n(Stk.S_Store = 'S''1') and \r\n"
                             "(MasSupp.M_Supplier = 'SUP1')\r\nOrder By \r\nMasSupp.M_Supplier,Mas.M_PluLinkID"))
        << sql.toStdString();
    c.grouping = DetailGrouping::Brand;
    c.balance = 0;
    c.restrictionTerm.clear();
    // Without the supplier grouping the join has to go, or an item would be repeated for each of
    // its suppliers.
    EXPECT_FALSE(tracSql(c).contains("MasSupp"));
    // With no balance term and no restriction, the store condition stands alone and no stray "and"
    // is left.
    EXPECT_TRUE(tracSql(c).contains("Where \r\n(Stk.S_Store = 'S''1')\r\nOrder By \r\nMas.M_Brand,Mas.M_PluLinkID"));
    EXPECT_EQ(tracCheckSql("S01"), "Select First 1 S_Store From Stk_Movement Where S_Store = 'S01'");
}

// The supplier's code goes into the item, check and record queries alike. If the record query
// lacked it, an item found through one supplier would list the records of the others too.
TEST(StkDetailSql, LatestPurchaseKeepsASupplierLoginToItsRecords)
{
    PurcChoices c;
    c.grouping = DetailGrouping::Department;
    // With all stores and no login the subselect has no Where at all, and its bracket closes right
    // after the table.
    EXPECT_TRUE(purcItemSql(c).contains("\":CoStkPurcFilterStk:Stk_Stock_Supp\" Stk\r\n)\r\nOrder By \r\n"
                                        "Mas.M_Department,Mas.M_PluLinkID"));
    EXPECT_EQ(purcCheckSql(c), "Select First 1 S_Store From Stk_Stock_Supp");
    c.store = {StoreScope::Store, "S01", {}};
    c.supplierLogin = "SUP1";
    // Record sort 1 puts the purchase date first, then supplier and cost.
    c.recordSort = 1;
    EXPECT_TRUE(purcItemSql(c).contains("Stk\r\nWhere \r\n(Stk.S_Store = 'S01') and (Stk.S_Supplier = 'SUP1'))\r\n"));
    EXPECT_EQ(purcCheckSql(c), "Select First 1 S_Store From Stk_Stock_Supp Where (S_Store = 'S01') and (S_Supplier = 'SUP1')");
    EXPECT_TRUE(purcRecordSql(c).endsWith("Where SS.S_PluLinkID = :M_PluLinkID\r\n"
                                          "and (SS.S_Store = 'S01') and (SS.S_Supplier = 'SUP1')\r\n"
                                          "Order By \r\nSS.S_LPDate, SS.S_Supplier, SS.S_LPCost"))
        << purcRecordSql(c).toStdString();
    c.supplierLogin.clear();
    // An empty store choice stands for all stores, as in the first check of this test.
    c.store = {};
    c.linkTerm = "(Mas.M_Brand In ('B1'))";
    // The link restriction is placed outside the subselect, because it tests the brand in the item
    // table, which the purchase records do not select from.
    EXPECT_TRUE(purcItemSql(c).contains("Stk\r\n) and (Mas.M_Brand In ('B1'))\r\n"));
}

// The supplier condition comes from one of three sources: none, the range when the filter is on,
// or the login's own code.
TEST(StkDetailSql, LatestSupplierStockRangeAndRestriction)
{
    const QString head = "Select Stk_Stock_Supp.S_Supplier, Stk_Stock_Supp.S_PluCode, Stk_Stock_Supp.S_LPDate, "
                         "Stk_Stock_Supp.S_LPCost, Stk_Stock_Supp.S_Store, Stk_Stock_Supp.S_RefNo, "
                         "Stk_Stock_Supp.S_LinkCode, Stk_Stock_Supp.S_PluLinkID, Stk_Movement.S_Balance\r\n";
    // Item and store must both match a balance row, so a purchase record without one is not
    // listed.
    const QString join = "Where (Stk_Stock_Supp.S_PluLinkID = Stk_Movement.S_PluLinkID) and "
                         "(Stk_Stock_Supp.S_Store = Stk_Movement.S_Store)\r\n";
    const QString order = "Order By Stk_Stock_Supp.S_Supplier,Stk_Stock_Supp.S_PluLinkID,Stk_Stock_Supp.S_Store";
    SuppHistoryChoices c;
    // With no condition the line between the join and the order stays in the text, but empty.
    EXPECT_EQ(suppHistorySql(c), head + "From Stk_Stock_Supp, Stk_Movement\r\n" + join + "\r\n" + order);
    c.filter = true;
    c.from = "A";
    // Z' becomes 'Z''' in the SQL: the doubled quote followed by the closing one.
    c.to = "Z'";
    EXPECT_EQ(suppHistorySql(c), head + "From Stk_Stock_Supp, Stk_Movement\r\n" + join +
                                     " and (Stk_Stock_Supp.S_Supplier >= 'A') and (Stk_Stock_Supp.S_Supplier <= 'Z''')\r\n" +
                                     order);
    // A supplier login reads its own code whatever the range holds.
    c.supplierLogin = "SUP1";
    // The filter is still on with A to Z', yet only the equality with SUP1 appears.
    EXPECT_TRUE(suppHistorySql(c).contains(join + " and (Stk_Stock_Supp.S_Supplier = 'SUP1')\r\n"));
    c.supplierLogin.clear();
    c.filter = false;
    c.linkTerm = "(Mas.M_Brand In ('B1'))";
    // The link restriction needs the item table of another database, so every table is written
    // with its database name. Each keeps its plain table name as alias, which lets the columns,
    // join and order stay the same.
    EXPECT_EQ(suppHistorySql(c),
              head + "From \":CoSuppHisFilterStk:Stk_Stock_Supp\" Stk_Stock_Supp, \":CoSuppHisFilterStk:Stk_Movement\" "
                     "Stk_Movement\r\n" + join +
                  " and (Stk_Stock_Supp.S_PluLinkID In (Select Mas.M_PluLinkID From \":CoSuppHisFilterApp:Mas_Stock\" "
                  "Mas Where (Mas.M_Brand In ('B1'))))\r\n" + order);
}

// Supplier is part of GROUP BY even when the report is grouped by category, so an item received
// from two suppliers keeps two rows with separate sums.
TEST(StkDetailSql, DailyReceiveHoldsARowPerStoreItemAndSupplierInEveryGrouping)
{
    ReceiveChoices c;
    c.grouping = DetailGrouping::Category;
    c.sort = 1;
    // One day serves as both ends of BETWEEN, which includes them.
    c.from = c.to = QDate(2026, 3, 5);
    c.store = {StoreScope::Store, "S01", {}};
    // The store is always the outer group, S_GROUPBY, and the chosen grouping becomes
    // S_SUBGROUPBY. Only posted receivings, status P and document R, are summed.
    EXPECT_EQ(receiveSql(c),
              "SELECT S_STORE S_GROUPBY,\r\nM_CATEGORY S_SUBGROUPBY,\r\nS_PLUCODE, S_LINKCODE, S_PLULINKID, S_SUPPLIER,\r\n"
              "SUM(S_QTY) S_TOTAL_QTY, SUM(S_FOC) S_TOTAL_FOC, SUM(S_COST) S_COST_UNIT, SUM(S_COSTDISC) S_COST_DISC,\r\n"
              "SUM(S_COSTTOTAL) S_COST_TOTAL, SUM(S_PRICE) S_UNIT_PRICE, SUM(S_TOTAL) S_TOTAL_PRICE,\r\n"
              "M_DESC, M_BARCODE, M_ALU, M_COLOR, M_SIZE, M_GROUP, M_DEPARTMENT, M_CATEGORY, M_BRAND\r\n"
              "FROM ':coStkReceiveStk:STK_SLEDGER' \r\n"
              "INNER JOIN ':coStkReceiveApp:MAS_STOCK' Mas on (M_PluLinkID=S_PluLinkID)\r\n"
              "AND S_STATUS='P' AND S_DOCUMENT='R' \r\n"
              "AND S_DATE BETWEEN '03/05/2026' AND '03/05/2026'\r\n"
              "AND (S_STORE = 'S01')\r\n"
              "GROUP BY S_STORE, S_PLUCODE, S_LINKCODE, S_PLULINKID, S_SUPPLIER, M_DESC, M_BARCODE, M_ALU, M_COLOR, "
              "M_SIZE, M_GROUP, M_DEPARTMENT, M_CATEGORY, M_BRAND\r\n"
              "ORDER BY S_STORE,M_CATEGORY,M_DESC,S_SUPPLIER");
    c.grouping = DetailGrouping::Supplier;
    c.sort = 0;
    c.store = {};
    c.supplierLogin = "SUP1";
    const QString supp = receiveSql(c);
    // Here the supplier is selected three times under different names: as subgroup, as itself and
    // as M_SUPPLIER.
    EXPECT_TRUE(supp.contains("S_SUPPLIER S_SUBGROUPBY,\r\nS_PLUCODE, S_LINKCODE, S_PLULINKID, S_SUPPLIER, "
                              "S_SUPPLIER M_SUPPLIER,\r\n"));
    EXPECT_TRUE(supp.contains("'03/05/2026'\r\nAND (S_SUPPLIER = 'SUP1')\r\nGROUP BY S_STORE, S_PLUCODE, S_LINKCODE, "
                              "S_PLULINKID, S_SUPPLIER, M_DESC"));
    // The supplier is already the subgroup, so it is not repeated at the end as it is in the
    // category order; sort 0 ends with the item code.
    EXPECT_TRUE(supp.endsWith("ORDER BY S_STORE,S_SUPPLIER,S_PLUCODE"));
    c.supplierLogin.clear();
    c.linkTerm = "(Mas.M_Group In ('G1'))";
    EXPECT_TRUE(receiveSql(c).contains("'03/05/2026'\r\nAND (Mas.M_Group In ('G1'))\r\nGROUP BY"));

    QStringList ids;
    // Makes L0 to L1000, one more than fits into a single statement.
    for (int i = 0; i < 1001; ++i)
        ids << QString("L%1").arg(i);
    ids << "O'K";
    const QStringList balances = receiveBalanceSql(ids);
    // The 1002 ids are split into a statement of 1000 and one of 2, so a long list never ends up
    // in one In clause.
    ASSERT_EQ(balances.size(), 2);
    EXPECT_TRUE(balances[0].startsWith("Select S_Store, S_PluLinkID, S_Balance From Stk_Movement Where S_PluLinkID In "
                                       "('L0','L1',"));
    // Two commas belong to the three selected columns and 999 separate the 1000 ids, 1001 in
    // total.
    EXPECT_EQ(balances[0].count(','), 2 + 999);
    EXPECT_TRUE(balances[1].endsWith("In ('L1000','O''K')"));
    // No ids give no statement, since an empty In () would not be valid SQL.
    EXPECT_TRUE(receiveBalanceSql({}).isEmpty());
}
