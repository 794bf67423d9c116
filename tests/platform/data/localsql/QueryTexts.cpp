// The reports' cross-database query texts, built with concrete choices.

#include "QueryTexts.h"

namespace localsql_test {

namespace {

// The table names in these texts have the form :Connection:Table inside quotes. The part between
// the colons is what a resolver receives, so in ":CoStkBalFilterApp:Mas_Stock" it is
// CoStkBalFilterApp, and its ending picks the database.
const QString DQ = QStringLiteral("\"");
// Both dates carry their own single quotes, so they are joined into a text as they are. They are
// written month first, which 12/31/2026 shows, and the conditions that use them include both end
// days.
const QString F = QStringLiteral("'12/01/2026'");
const QString T = QStringLiteral("'12/31/2026'");

// The balance statement of the stock balance filter: average cost, one store,
// positive balance, grouped by brand and sorted by description; with a price
// level and/or the item suppliers.
QString stockBalance(bool price, bool supplier)
{
    // The text is put together in clause order, and each flag adds its pieces in several places: a
    // select column, a join and a group column, plus a condition and a total for the price. All
    // pieces of a flag must stay together, or the statement names a column it does not join or
    // group.
    QString s = "Select \r\nMas.M_PluCode, Mas.M_Desc, \r\nMas.M_Type, Mas.M_Color, Mas.M_Size, \r\n"
                "Mas.M_StockPack, Mas.M_ODesc, \r\nMas.M_Group, Mas.M_DEFAULT_SUPPLIER, Mas.M_Department, \r\n"
                "Mas.M_Category, Mas.M_Brand, Mas.M_Shelf, \r\n"
                "Mas.M_Sub_Brand, Mas.M_Sub_Category, Mas.M_Sub_Department, Mas.M_Sub_Group, \r\n"
                "Mas.M_Barcode, Mas.M_Alu, \r\nMas.M_CS_Row, Mas.M_CS_Col, \r\nMas.M_PluLinkID, \r\n";
    // This column is not summed, so the same flag must add it to the Group By list further down.
    if (price)
        s += "Map.M_Price, \r\n";
    if (supplier)
        s += "MasSup.M_Supplier, \r\n";
    // PerCost is the average cost weighted by balance: 10 pieces at 2 and 30 at 4 give 140 / 40 =
    // 3.5. TotalBalWHS takes off what is in transit out, and TotalBalEST then adds what is in
    // transit in: a balance of 10 with 3 out and 2 in gives 7 and 9.
    s += "Sum(Stk.S_Balance*Stk.S_AvgCost)/Sum(Stk.S_Balance) PerCost, \r\n"
         "Sum(Stk.S_Balance) TotalBal, Sum(Stk.S_Balance*Stk.S_AvgCost) TotalBalVal, \r\n"
         "Sum(Stk.S_Commit_In) TotalCmIn, Sum(Stk.S_Commit_Out) TotalCmOut, \r\n"
         "Sum(Stk.S_TRANSIT_In) TotalTransitIn, Sum(Stk.S_TRANSIT_Out) TotalTransitOut, \r\n"
         "Sum(Stk.S_Balance-Stk.S_TRANSIT_Out) TotalBalWHS, Sum((Stk.S_Balance-Stk.S_TRANSIT_Out)*Stk.S_AvgCost) "
         "TotalBalWHSVal, Sum(Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In) TotalBalEST, ";
    // Both branches end with From, because the last select column differs: with a price a comma
    // and TotalPriceVal follow, without one TotalBalESTVal closes the list.
    if (price)
        s += "Sum((Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In)*Stk.S_AvgCost) TotalBalESTVal, "
             "Sum(Map.M_Price*Stk.S_Balance) TotalPriceVal\r\nFrom \r\n";
    else
        s += "Sum((Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In)*Stk.S_AvgCost) TotalBalESTVal From \r\n";
    s += DQ + ":CoStkBalFilterApp:Mas_Stock" + DQ + " Mas\r\n";
    // An item with two suppliers joins its stock rows twice. M_Supplier is also a group column, so
    // the two do not add up: a balance of 10 comes out as two rows of 10, one per supplier.
    if (supplier)
        s += "Inner Join " + DQ + ":CoStkBalFilterApp:Mas_Stock_Supp" + DQ + " MasSup\r\nOn \r\n(Mas.M_PluLinkID = MasSup.M_PluLinkID)\r\n";
    // This join alone matches each price row of the item. The conditions on level and quantity in
    // the Where clause narrow them; without them, two rows with the same price would fall into one
    // group and turn a balance of 10 into 20.
    if (price)
        s += "Inner Join " + DQ + ":CoStkBalFilterApp:Mas_Stock_Price" + DQ + " Map\r\nOn \r\n(Mas.M_PluLinkID = Map.M_PluLinkID) \r\n";
    // The two sides of this join lie in different databases under the split resolver, so the
    // engine has to match M_PluLinkID with S_PluLinkID itself.
    s += "Inner Join " + DQ + ":CoStkBalFilterStk:Stk_Movement" + DQ + " Stk \r\nOn \r\n(Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n";
    // This continues the On clause of the stock join, so it must come straight after it. The alias
    // is written MAS here and Mas elsewhere, which requires names to be matched without regard to
    // case.
    s += " AND (MAS.M_TYPE='NM') Where ";
    if (price)
        s += "(Map.M_Level = 'LV1') and (Map.M_Qty = 1) and (Map.M_OfQty = 1) and \r\n";
    // The list has to name every select column that is not summed, though not in the same order:
    // the four M_Sub_ columns stand near the top of the select list and come last here. The empty
    // line inside the list is only white space.
    s += "(Stk.S_Store = 'S01')\r\nGroup By \r\nMas.M_PluCode, Mas.M_Desc, \r\nMas.M_Type, Mas.M_Color, Mas.M_Size, \r\n"
         "Mas.M_StockPack, Mas.M_ODesc, \r\nMas.M_Group, Mas.M_DEFAULT_SUPPLIER, Mas.M_Department, \r\n"
         "Mas.M_Category, Mas.M_Brand, Mas.M_Shelf, \r\nMas.M_Barcode, Mas.M_Alu, \r\nMas.M_CS_Row, Mas.M_CS_Col, \r\n\r\n"
         "Mas.M_PluLinkID, \r\n";
    if (price)
        s += "Map.M_Price, \r\n";
    if (supplier)
        s += "MasSup.M_Supplier, \r\n";
    // Having works on the finished sums, so rows of 5 and -2 in one group pass with 3, while a
    // group that sums to 0 is left out. The divisor of PerCost is therefore positive in every row
    // returned.
    s += "Mas.M_Sub_Brand, Mas.M_Sub_Category, Mas.M_Sub_Department, Mas.M_Sub_Group Having SUM(Stk.S_Balance) > 0\r\n"
         "Order By \r\n";
    // M_PluLinkID closes both sort lists, so items with the same brand and description, or the
    // same supplier, still come in a fixed order.
    s += supplier ? "MasSup.M_Supplier,Mas.M_PluLinkID" : "Mas.M_Brand,Mas.M_Desc,Mas.M_PluLinkID";
    return s;
}

// Builds the stock take statement for two stores, with the item suppliers on request. It joins the
// same tables as stockBalance but sums S_Balance_Prev and keeps the take flag as a column.
QString stockTake(bool supplier)
{
    // One string serves as both select list and group list, so the two cannot drift apart. It ends
    // with a comma, and S_StkTake_Flag has to follow it in both places.
    const QString cols = "Mas.M_PluCode, Mas.M_Desc, \r\nMas.M_Type, Mas.M_Color, Mas.M_Size, \r\n"
                         "Mas.M_StockPack, Mas.M_ODesc, \r\nMas.M_Group, Mas.M_DEFAULT_SUPPLIER, Mas.M_Department, \r\n"
                         "Mas.M_Category, Mas.M_Brand, \r\nMas.M_Barcode, Mas.M_Alu, \r\nMas.M_CS_Row, Mas.M_CS_Col, \r\n"
                         "Mas.M_PluLinkID, Mas.M_Shelf, \r\n";
    QString s = "Select \r\n" + cols + (supplier ? "MasSup.M_Supplier, \r\n" : "")
                + "Stk.S_StkTake_Flag, \r\nSum(Stk.S_Balance_Prev) TotalBalPrev \r\nFrom \r\n" + DQ
                + ":CoStkBalFilterApp:Mas_Stock" + DQ + " Mas\r\n";
    if (supplier)
        s += "Inner Join " + DQ + ":CoStkBalFilterApp:Mas_Stock_Supp" + DQ + " MasSup\r\nOn \r\n(Mas.M_PluLinkID = MasSup.M_PluLinkID)\r\n";
    // The store is filtered but not grouped, while the flag is grouped. An item with 4 in S01 and
    // 6 in S02, both flagged Y, gives one row of 10; if S02 has K instead, it gives two rows, 4
    // and 6. The brackets around the two flag tests are needed because And binds tighter than Or.
    s += "Inner Join " + DQ + ":CoStkBalFilterStk:Stk_Movement" + DQ + " Stk \r\nOn \r\n(Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n"
         " AND (MAS.M_TYPE='NM') Where (Stk.S_Store In ('S01','S02')) and \r\n"
         "(Stk.S_StkTake_Flag = 'Y' or Stk.S_StkTake_Flag = 'K')\r\nGroup By \r\n"
         + cols + (supplier ? "MasSup.M_Supplier, \r\n" : "") + "Stk.S_StkTake_Flag \r\nOrder By \r\n"
         + (supplier ? "MasSup.M_Supplier,Mas.M_PluLinkID" : "Mas.M_Shelf,Mas.M_PluLinkID");
    return s;
}

// Multi-store balance, grouped by brand, code column Barcode, one region.
QString multiStore(bool consolidate)
{
    // Rows and columns from 0 up are accepted here, unlike attributeSize, which starts above 0. An
    // item whose M_Type is null fails both <> tests and is left out.
    const QString item = "(Mas.M_Type <> 'SI') and (Mas.M_Type <> 'HM') and \r\n(Mas.M_CS_Row >= 0) and (Mas.M_CS_Col >= 0)";
    // The barcode is returned under the name M_PluCode, which is also a real column of the table,
    // so grouping and sorting name Mas.M_Barcode instead. The balance test sits in the join and
    // acts on single rows before the sum: 5 in S01 and 3 in S02 give two rows, or one row of 8
    // when consolidated, but 5 and -2 consolidate to 5, not 3. The store has to appear in the
    // select, group and order lists together or in none of them; "All" in double quotes is a
    // constant text.
    return "Select \r\nMas.M_Brand Link,\r\nMas.M_PluLinkID, Mas.M_Barcode M_PluCode, Mas.M_Desc, \r\n"
           "Mas.M_Color, Mas.M_Size, \r\nMas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, \r\n"
           + QString(consolidate ? DQ + "All" + DQ + " S_Store," : "Stk.S_Store,")
           + "\r\nSum(Stk.S_Balance) TotalBal\r\nFrom \r\n" + DQ + ":CoStkBalFilterApp:Mas_Stock" + DQ + " Mas\r\n"
           "Inner Join " + DQ + ":CoStkBalFilterStk:Stk_Movement" + DQ + " Stk \r\nOn \r\n"
           "(Mas.M_PluLinkID = Stk.S_PluLinkID) and \r\n" + item + " and \r\n(Stk.S_Balance > 0) and \r\n"
           "(Stk.S_Store In ('S01','S02'))\r\n\r\nGroup By \r\nMas.M_Brand,\r\nMas.M_PluLinkID, Mas.M_Barcode, Mas.M_Desc, \r\n"
           "Mas.M_Size, Mas.M_Color, \r\nMas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department \r\n"
           + QString(consolidate ? "" : " ,Stk.S_Store ") + "\n\rOrder By \r\n"
           "Mas.M_Brand,Mas.M_Barcode,Mas.M_Desc,Mas.M_Size,Mas.M_Color " + (consolidate ? "" : " ,Stk.S_Store ");
}

// Attribute-and-size balance, price and cost, grouped by category, one store.
QString attributeSize()
{
    // These conditions name both Mas and Map, so they can only stand in the On clause of the price
    // join or later. A row or column of 0 is left out, and the three price conditions pick the
    // price rows for a single piece at one level.
    const QString itemText = "(Mas.M_Type = 'CS') and \r\n(Mas.M_CS_Row > 0) and (Mas.M_CS_Col > 0) and \r\n"
                             "(Map.M_Level = 'LV1') and (Map.M_Qty = 1) and (Map.M_OfQty = 1)";
    // There is no Where clause: the store test is part of the stock join. Nothing tests the
    // balance, so items with zero or negative stock stay in the result. Cost is taken from the
    // item, not from the stock row's average: 3 pieces with a unit cost of 2 and a price of 5 give
    // 6 and 15.
    return "Select \r\nMas.M_Category Link,\r\nMas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, \r\n"
           "Mas.M_Color, Mas.M_Size, Mas.M_UnitCost, \r\n"
           "Mas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, Mas.M_CS, \r\nMap.M_Price, \r\n"
           "Sum(Stk.S_Balance) TotalBal,\r\nSum(Mas.M_UnitCost*Stk.S_Balance) TotalBalVal, \r\n"
           "Sum(Map.M_Price*Stk.S_Balance) TotalPriceVal\r\nFrom \r\n" + DQ + ":CoStkBalFilterApp:Mas_Stock" + DQ
           + " Mas\r\nInner Join " + DQ + ":CoStkBalFilterApp:Mas_Stock_Price" + DQ + " Map\r\nOn \r\n"
           "(Mas.M_PluLinkID = Map.M_PluLinkID) and \r\n" + itemText + "\r\nInner Join " + DQ
           + ":CoStkBalFilterStk:Stk_Movement" + DQ + " Stk \r\nOn \r\n(Mas.M_PluLinkID = Stk.S_PluLinkID)\r\n"
           " and (Stk.S_Store = 'S01')\r\n\r\nGroup By \r\nMas.M_Category,\r\nMas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, \r\n"
           "Mas.M_Color, Mas.M_Size, Mas.M_UnitCost, \r\nMas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, Mas.M_CS, \r\n"
           "Map.M_Price \r\nOrder By \r\nMas.M_Category,Mas.M_PluCode,Mas.M_PluLinkID";
}

// Selects the items, or their supplier rows, that have ledger lines for one store in the date
// range. The outer table is in the application database and the subquery reads the stock database,
// so the list of keys has to cross from one to the other.
QString stockLedgerItems(bool supplier)
{
    // Both heads give their table the alias Mas, although one reads Mas_Stock_Supp. That lets the
    // shared Where clause below work for either table without change.
    const QString head = supplier
        ? "Select Mas.M_Plucode, Mas.M_LinkCode, Mas.M_PluLinkID, Mas.M_Supplier, Mas.M_CS_Row, Mas.M_CS_Col\r\n"
          "from \":CoStkLedgerFilterApp:Mas_Stock_Supp\" Mas\r\n"
        : "Select Mas.M_Plucode, Mas.M_LinkCode, Mas.M_Barcode, Mas.M_Alu, Mas.M_PluLinkID, Mas.M_Desc, Mas.M_ODesc,\r\n"
          "Mas.M_Color, Mas.M_Size, Mas.M_Group, Mas.M_Department, Mas.M_Category, Mas.M_Brand, Mas.M_StockPack,\r\n"
          "Mas.M_CS_Row, Mas.M_CS_Col\r\nfrom \":CoStkLedgerFilterApp:Mas_Stock\" Mas\r\n";
    // A transfer counts for the store on either side, so a line from S02 to S01 brings its item in
    // as well. Without the brackets around the Or, the dates would limit only the S_Store_To half.
    // Distinct does not change which items In accepts; it only shortens the key list.
    return head + "where Mas.M_PluLinkID In (Select Distinct (Stk.S_PluLinkID) From \":CoStkLedgerFilterStk:Stk_SLedger\" Stk"
           "\r\nWhere \r\n(Stk.S_Store = 'S01' or Stk.S_Store_To = 'S01') and Stk.S_Date >= " + F
           + " and Stk.S_Date <= " + T + ")\r\nOrder By \r\n"
           + (supplier ? "Mas.M_Supplier,Mas.M_PluLinkID" : "Mas.M_Category,Mas.M_Alu,Mas.M_PluLinkID");
}

// Selects the items, or their supplier rows, whose stock take in one store came out above the
// previous balance. The stock rows serve only as a filter, so no stock column is returned.
QString stockTakeItems(bool supplier)
{
    // Each head runs on into the opening of the subquery, so its bracket is still open at the end
    // and is closed in the shared part below. The select columns have no alias in front and are
    // looked up in the outer table, the only one in their From clause.
    const QString head = supplier
        ? "Select M_Plucode, M_LinkCode, M_PluLinkID, M_Supplier, M_CS_Row, M_CS_Col\r\n"
          "From \":CoStkTakeFilterApp:Mas_Stock_Supp\" Mas\r\nWhere Mas.M_PluLinkID In (Select Distinct (Stk.S_PluLinkID)"
        : "Select M_PluCode, M_Desc, M_LinkCode, M_Type, M_Color, M_Size, M_StockPack, M_ODesc, M_Group, M_Department,\r\n"
          "M_Category, M_Brand, M_Barcode, M_Alu, M_CS_Row, M_CS_Col, M_PluLinkID, M_UnitCost\r\n"
          "From \":CoStkTakeFilterApp:Mas_Stock\" Mas\r\nWhere Mas.M_PluLinkID In (Select Distinct (Stk.S_PluLinkID)";
    // The difference must be above zero: S_StkTake 12 against S_Balance_Prev 10 selects the item,
    // while 10 against 10 or 8 against 10 does not. A null on either side fails the test too. Of
    // the two brackets after 'S01', the first closes the store test and the second the subquery.
    return head + "\r\nFrom \":CoStkTakeFilterStk:Stk_Movement\" Stk Where (Stk.S_StkTake-Stk.S_Balance_Prev>0) and "
                  "(Stk.S_StkTake_Flag = 'K')\r\nand \r\n(Stk.S_Store = 'S01'))\r\nOrder By \r\n"
           + (supplier ? "Mas.M_Supplier,Mas.M_PluLinkID" : "Mas.M_Brand,Mas.M_Desc,Mas.M_PluLinkID");
}

// Builds the reorder statement: items of one store whose available stock is at or below the order
// quantity. With the supplier flag the supplier column appears in the select, group and order
// lists, and its table is joined last.
QString reorder(bool supplier)
{
    QString s = "Select Mas.M_PluCode, Mas.M_Desc, Mas.M_LinkCode, Mas.M_Type, Mas.M_Color, Mas.M_Size, Mas.M_StockPack,\r\n"
                "Mas.M_ODesc, Mas.M_Group, Mas.M_Department, Mas.M_Category, Mas.M_Brand, Mas.M_Barcode, Mas.M_Alu,\r\n"
                "Mas.M_CS_Row, Mas.M_CS_Col, Mas.M_UnitCost, Mas.M_OrderCost, Mas.M_PluLinkID, Mas.M_NormLevel,\r\n";
    if (supplier)
        s += "MasSupp.M_Supplier,\r\n";
    // M_OrdQty and the two levels belong to the item, yet they are summed over the joined rows. An
    // item with an order quantity of 10 shows 10 with one stock row and 20 with two.
    s += "Sum(Mas.M_OrdQty) TotalOrdQty, Sum(Mas.M_MinLevel) TotalMinLevel, Sum(Mas.M_MaxLevel) TotalMaxLevel,\r\n"
         "Sum(Stk.S_Balance) TotalBal, Sum(Stk.S_Balance*Stk.S_AvgCost) TotalBalVal, Sum(Stk.S_Commit_In) TotalCmIn,\r\n"
         "Sum(Stk.S_Commit_Out) TotalCmOut\r\nFrom \":CoStkOrdFilterApp:Mas_Stock\" Mas\r\n"
         "Inner Join \":CoStkOrdFilterStk:Stk_Movement\" Stk On (Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n";
    if (supplier)
        s += "Inner Join \":CoStkOrdFilterApp:Mas_Stock_Supp\" MasSupp On (Mas.M_PluLinkID = MasSupp.M_PluLinkID) \r\n";
    // The test is made on each stock row before grouping. With a balance of 5, 3 committed in and
    // 2 committed out, 6 pieces are available: an order quantity of 6 keeps the row and one of 5
    // drops it. A negative balance passes more easily, as nothing here asks for stock above zero.
    s += "Where \r\n((Stk.S_Balance + Stk.S_Commit_In - Stk.S_Commit_Out) <= Mas.M_OrdQty) and \r\n(Stk.S_Store = 'S01')\r\n"
         "Group By Mas.M_PluCode, Mas.M_Desc, Mas.M_LinkCode, Mas.M_Type, Mas.M_Color, Mas.M_Size, Mas.M_StockPack,\r\n"
         "Mas.M_ODesc, Mas.M_Group, Mas.M_Department, Mas.M_Category, Mas.M_Brand, Mas.M_Barcode, Mas.M_Alu,\r\n"
         "Mas.M_CS_Row, Mas.M_CS_Col, Mas.M_UnitCost, Mas.M_OrderCost, Mas.M_PluLinkID, Mas.M_NormLevel";
    // The group list above ends without a comma or line break. The supplier branch therefore
    // starts with a comma, and the other starts with a line break so that M_NormLevel and Order do
    // not run together.
    s += supplier ? ", MasSupp.M_Supplier \r\nOrder By MasSupp.M_Supplier,Mas.M_PluLinkID"
                  : "\r\nOrder By Mas.M_Brand,Mas.M_Desc,Mas.M_PluLinkID";
    return s;
}

// Lists the stock rows of one store with their item columns. Nothing is summed or grouped, so each
// matching stock row gives one result row, or one per supplier with the flag set.
QString areaStatus(bool supplier)
{
    QString s = "Select \r\nMas.M_PluCode, Mas.M_Desc, \r\nMas.M_LinkCode, Mas.M_Type, \r\nMas.M_Color, Mas.M_Size, \r\n"
                "Mas.M_StockPack, Mas.M_ODesc, \r\nMas.M_Group, Mas.M_Department, \r\nMas.M_Category, Mas.M_Brand, \r\n"
                "Mas.M_Barcode, Mas.M_Alu, \r\nMas.M_CS_Row, Mas.M_CS_Col, \r\nMas.M_PluLinkID, ";
    if (supplier)
        s += "MasSupp.M_Supplier, \r\n";
    // Stk_Movement is wrapped in a QString because two plain literals cannot be joined with +; at
    // least one operand has to be a QString.
    s += "Stk.S_Balance, \r\nStk.S_AvgCost, Stk.S_Commit_In, \r\nStk.S_Commit_Out, Stk.S_LPCost, \r\n"
         "Stk.S_LPDate, Stk.S_LSDate\r\nFrom \r\n\":CoStkTracFilterApp:Mas_Stock\" Mas\r\n"
         "Inner Join \":CoStkTracFilterStk:" + QString("Stk_Movement") + "\" Stk On \r\n(Mas.M_PluLinkID = Stk.S_PluLinkID) \r\n";
    // As an inner join this also drops items that have no supplier row, so this form may list
    // fewer items than the plain one as well as repeat some.
    if (supplier)
        s += "Inner Join \":CoStkTracFilterApp:Mas_Stock_Supp\" MasSupp On \r\n(Mas.M_PluLinkID = MasSupp.M_PluLinkID) \r\n";
    s += "Where \r\n(Stk.S_Balance > 0) and \r\n(Stk.S_Store = 'S01')\r\nOrder By \r\n";
    s += supplier ? "MasSupp.M_Supplier,Mas.M_PluLinkID" : "Mas.M_Group,Mas.M_Barcode,Mas.M_PluLinkID";
    return s;
}

// Appends one text to the list. The two optional arguments stay null except in two places:
// StockReOrdFilter.qryStockR gives the message of an expected refusal, and the stock-only text of
// StkFSMoveFilter gives the connection that its unqualified table name belongs to.
void add(QList<QueryText> &t, const char *name, const QString &sql, const char *expectedError = nullptr,
         const char *ownConnection = nullptr)
{
    t.append(QueryText{name, sql, expectedError, ownConnection});
}

}  // namespace

// Returns a newly built list on each call, in the order of the add calls below. Where a report has
// a second form of the same query, the name says which in brackets, so that a failing text can be
// told from its sibling.
QList<QueryText> reportQueryTexts()
{
    QList<QueryText> t;
    // Shared lookup data module: the items with ledger lines (its design text
    // completed by the stock ledger filter below).
    add(t, "StkLedgerFilter.tblStock", stockLedgerItems(false));
    // The item-supplier table of the schema has no matrix position columns, which this
    // text reads: the server and the local engine both refuse it.
    add(t, "StkLedgerFilter.tblStockSupp", stockLedgerItems(true));

    // Stock balance filter.
    add(t, "StkBalFilter.qryBal", stockBalance(false, false));
    // The first argument adds the price and the second the supplier, which the endings P, S and SP
    // of these names repeat.
    add(t, "StkBalFilter.qryBalP", stockBalance(true, false));
    add(t, "StkBalFilter.qryBalS", stockBalance(false, true));
    add(t, "StkBalFilter.qryBalSP", stockBalance(true, true));
    // The T forms come from the stock take builder, which has no price variant, so there are two
    // of them and not four.
    add(t, "StkBalFilter.qryBalT", stockTake(false));
    add(t, "StkBalFilter.qryBalST", stockTake(true));

    // All-store total balance: the stock rows drive the join.
    add(t, "StkBalFilterStoreTotal.qryBalStoreTotal",
              "SELECT M_BRAND M_SUBGROUP,M_PLUCODE, M_BARCODE, M_ALU, M_DESC, M_COLOR, M_SIZE, M_UNITCOST, M_CS_ROW, "
              "M_CS_COL,M_BRAND,M_CATEGORY,M_DEPARTMENT,M_GROUP, M_DEFAULT_SUPPLIER,S_PLULINKID, Max(S_LPDATE) S_LPDATE, "
              "SUM(S_BALANCE) S_BALANCE FROM \":CoStkBalFilterStk:Stk_Movement\" STK LEFT JOIN  "
              "\":CoStkBalFilterApp:Mas_Stock\" MAS  ON M_PLULINKID=S_PLULINKID WHERE S_PLULINKID<>''  AND "
              "(Stk.S_Balance > 0) AND S_STORE='S01' GROUP BY M_PLUCODE, M_BARCODE, M_ALU, M_DESC, M_SIZE, M_COLOR, "
              "M_UNITCOST, M_CS_ROW, M_CS_COL, S_PLULINKID, M_BRAND,M_CATEGORY,M_DEPARTMENT,M_GROUP, M_DEFAULT_SUPPLIER "
              "ORDER BY M_BRAND,M_PLUCODE,M_SIZE, M_COLOR");

    // Multi-store balance (per store and consolidated) and attribute-and-size balance.
    add(t, "StkBalFilterStore.qryBalMS", multiStore(false));
    // The stores are the same as in the text above, but their balances fall together into one row
    // per item, with the constant All in the S_Store column.
    add(t, "StkBalFilterStore.qryBalMS (consolidated)", multiStore(true));
    // Here the item's own code is returned as PluCode, because the name M_PluCode is given to the
    // barcode. Neither store nor balance is tested, so every store with a stock row appears,
    // including those at zero. The group list writes Mas.M_pluCode, which must count as the same
    // column as the Mas.M_PluCode selected.
    add(t, "StkBalFilterStore.qryBalMSCP (supplier)",
        "Select \r\nMasSup.M_Supplier Link,\r\nMas.M_PluLinkID, Mas.M_PluCode PluCode, Mas.M_Barcode M_PluCode, Mas.M_Desc, \r\n"
        "Mas.M_Color, Mas.M_Size, Mas.M_UnitCost, \r\nMas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, \r\n"
        "Map.M_Price, \r\nStk.S_Store,\r\nSum(Stk.S_Balance) TotalBal,\r\nSum(Stk.S_Balance*Mas.M_UnitCost) TotalBalVal,\r\n"
        "Sum(Map.M_Price*Stk.S_Balance) TotalPriceVal\r\nFrom \r\n\":CoStkBalFilterApp:Mas_Stock\" Mas\r\n"
        "Inner Join \":CoStkBalFilterApp:Mas_Stock_Supp\" MasSup\r\nOn \r\n(Mas.M_PluLinkID = MasSup.M_PluLinkID)\r\n"
        "Inner Join \":CoStkBalFilterApp:Mas_Stock_Price\" Map\r\nOn \r\n(Mas.M_PluLinkID = Map.M_PluLinkID) and \r\n"
        "(Mas.M_Type <> 'SI') and (Mas.M_Type <> 'HM') and \r\n(Mas.M_CS_Row >= 0) and (Mas.M_CS_Col >= 0) and \r\n"
        "(Map.M_Level = 'LV1') and (Map.M_Qty = 1) and (Map.M_OfQty = 1)\r\n"
        "Inner Join \":CoStkBalFilterStk:Stk_Movement\" Stk \r\nOn \r\n(Mas.M_PluLinkID = Stk.S_PluLinkID)\r\n"
        "\r\n\r\nGroup By \r\nMasSup.M_Supplier,\r\nMas.M_PluLinkID, Mas.M_pluCode, Mas.M_Barcode, Mas.M_Desc, \r\n"
        "Mas.M_Color, Mas.M_Size, Mas.M_UnitCost, \r\nMas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, \r\n"
        "Map.M_Price, \r\nStk.S_Store \r\nOrder By \r\nMasSup.M_Supplier,Mas.M_Barcode,Mas.M_Desc,Mas.M_Size,Mas.M_Color  ,Stk.S_Store ");
    add(t, "StkBalFilterAS.qryBalASCP", attributeSize());
    // No store is tested or returned, so the balances of all stores are added: 4 in S01 and 6 in
    // S02 give 10. That 10 is repeated for each supplier of the item. The item conditions sit in
    // the last join, though they name only Mas.
    add(t, "StkBalFilterAS.qryBalAS (supplier)",
        "Select \r\nMasSup.M_Supplier Link,\r\nMas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, \r\nMas.M_Color, Mas.M_Size, \r\n"
        "Mas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, Mas.M_CS, \r\nSum(Stk.S_Balance) TotalBal \r\n"
        "From \r\n\":CoStkBalFilterApp:Mas_Stock\" Mas\r\nInner Join \":CoStkBalFilterApp:Mas_Stock_Supp\" MasSup\r\nOn \r\n"
        "(Mas.M_PluLinkID = MasSup.M_PluLinkID)\r\nInner Join \":CoStkBalFilterStk:Stk_Movement\" Stk \r\nOn \r\n"
        "(Mas.M_PluLinkID = Stk.S_PluLinkID) and \r\n(Mas.M_Type = 'CS') and \r\n(Mas.M_CS_Row > 0) and (Mas.M_CS_Col > 0)\r\n"
        "\r\nGroup By \r\nMasSup.M_Supplier,\r\nMas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, \r\nMas.M_Color, Mas.M_Size, \r\n"
        "Mas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, Mas.M_CS \r\nOrder By \r\n"
        "MasSup.M_Supplier,Mas.M_PluLinkID");

    // Attribute and size balance by store.
    add(t, "StkBal2FilterAS.QueryAS",
              "Select S_Store,M_Color M_AS_Code,Sum(S_Balance) S_balance,Sum(S_Balance * M_UnitCost) M_Cost_Total\n\r"
              "From ':DbStkbal2Stk:Stk_Movement' Stk\n\rLeft Join ':DbStkbal2App:Mas_Stock' App on (M_PluLinkId=S_PluLinkId) "
              "Where M_CS_Row>0 and M_CS_Col>0\n\r and (S_Balance > 0)  and S_Store In ( 'S01','S02') "
              "Group by S_Store, M_Color");

    // Stock balance (New): no ORDER BY, rows in GROUP BY order.
    add(t, "StkBalNFilter.wwQueryStkBal",
              "SELECT S_PLUCODE, Avg(M_OrdQty) S_OrdQty, Avg(M_NormLevl) S_NormLevl, Avg(S_AVGCOST) S_AVGCOST, "
              "Sum(S_BALANCE) S_BALANCE,Sum(S_COMMIT_IN) S_COMMIT_IN, Sum(S_COMMIT_OUT) S_COMMIT_OUT, "
              "Sum(S_TRANSIT_IN) S_TRANSIT_IN,Sum(S_TRANSIT_OUT) S_TRANSIT_OUT,Sum(Stk.S_Balance-Stk.S_TRANSIT_Out) "
              "TotalBalWHS,Sum((Stk.S_Balance-Stk.S_TRANSIT_Out)*Stk.S_AvgCost) TotalBalWHSVal,"
              "Sum(Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In) TotalBalEST,"
              "Sum((Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In)*Stk.S_AvgCost) TotalBalESTVal,M_DESC, M_ODESC, "
              "M_SHORTDESC, M_COLOR, M_SIZE,M_DEPARTMENT, M_BRAND, M_CATEGORY, M_GROUP, M_STOCKPACK, "
              "M_DEFAULT_SUPPLIER, M_UNITCOST, M_TYPE FROM \":NewStkBalStk:STK_MOVEMENT\" Stk Left Join "
              "\":NewStkBalApp:MAS_STOCK\" App on (App.M_plulinkid=Stk.S_PlulinkID) \n\rWHERE S_STORE IN ('S01','S02') "
              "\n\r and (Stk.S_Balance <> 0)\n\rGROUP BY M_BRAND,S_PLUCODE, M_DESC, M_ODESC, M_SHORTDESC, M_COLOR, "
              "M_SIZE, M_TYPE,M_DEPARTMENT, M_CATEGORY, M_GROUP, M_DEFAULT_SUPPLIER, M_STOCKPACK, M_UNITCOST \n\r"
              "Having SUM(Stk.S_Balance) <> 0");

    // With "All Store" the balance term follows the join condition of the outer join, where it
    // keeps every stock row: both paths must agree on that too.
    add(t, "StkBalNFilter.wwQueryStkBal (all stores)",
        "SELECT S_PLUCODE, Sum(S_BALANCE) S_BALANCE, M_DESC, M_BRAND FROM \":NewStkBalStk:STK_MOVEMENT_LMTH\" Stk "
        "Left Join \":NewStkBalApp:MAS_STOCK\" App on (App.M_plulinkid=Stk.S_PlulinkID) \n\r\n\r and "
        "(Stk.S_Balance > 0)\n\rGROUP BY M_BRAND,S_PLUCODE, M_DESC\n\rHaving SUM(Stk.S_Balance) <> 0");

    // Stock reorder and alert, per-store reorder, reorder by year-to-date sales.
    add(t, "StkOrdFilter.qryIJStock", reorder(false));
    // The supplier form can return an item several times, once per supplier, each time with its
    // full balance and order quantity.
    add(t, "StkOrdFilter.qryIJStockSupp", reorder(true));
    // The right join keeps reorder rows that have no stock row, with nulls in the S_ columns, but
    // the test S_Store='S01' would drop them again. The text also has no blank between 'S01' and
    // Order, so the closing quote alone must end the value. CoStockStkDb and CoStockDb are the two
    // names that the split resolver tells apart by their full spelling.
    add(t, "StockReOrdFilter.qryStockR",
              "Select S_Store, S_PluLinkId, S_PluCode, S_Balance, S_avgCost, S_commit_in, s_commit_out, ReOrd.M_OrdQty, "
              "ReOrd.M_NormLevl, ReOrd.M_MinLevel, ReOrd.M_MaxLevel, Sub.M_Desc, Sub.M_Color, Sub.M_Size, Sub.M_Barcode, "
              "Sub.M_Alu, Sub.M_UnitCost, Sub.M_OrderCost, Sub.M_StockPack, Sub.M_PluLinkId, M_PluCode, "
              "Sub.M_Default_Supplier, Sub.M_Brand, Sub.M_Category, Sub.M_Department, Sub.M_Group, Sub.M_Brand M_Groupby "
              "From ':CoStockStkDb:Stk_Movement'\n\rRight Join ':CoStockDb:Mas_Stock_ReOrd' ReOrd on "
              "(ReOrd.M_Store=S_Store and ReOrd.M_PluLinkId=S_PluLinkId) Left Join ':CoStockDb:Mas_Stock' Sub on "
              "(Sub.M_PluLinkId=S_PluLinkId)\n\rWhere ((S_Balance + S_commit_in - s_commit_out) <= M_OrdQty)\n\r"
              " and S_Store='S01'Order by S_Store, M_Brand,S_PluLinkId",
              // M_OrdQty is a column of both Mas_Stock_ReOrd and Mas_Stock: the server refuses the
              // unqualified name, and so does the local engine rather than guess.
              "Ambiguous column M_OrdQty");
    // The factors are applied from left to right to the year's sales. A total of 60 gives 2 a day,
    // 14 a week, a reorder level of 28, a minimum of 14 and a maximum of 42. Any rounding in the
    // division by 30 is multiplied along with it. The tests on M_Cs_Row and M_Cs_Col also drop
    // stock rows without an item, since the left join leaves nulls there.
    add(t, "StkOrdYTDFilter.qrySales",
              "Select M_PluCode, M_Alu, M_Barcode, M_Desc, M_Color, M_Size, M_Group, M_Department, M_Category, M_Brand, "
              "M_Default_Supplier, S_PlulinkId, Sum(S_YSale) S_YSale_Qty, Sum(S_YSale)/30 S_DSale_Qty, "
              "Sum(S_YSale)/30*7 S_WSale_Qty, Sum(S_YSale)/30*7*2 S_ReOrdLvl, Sum(S_YSale)/30*7 S_ReMinLvl, "
              "Sum(S_YSale)/30*7*3 S_ReMaxLvl, Sum(S_YSale_Cost) S_YSale_Cost, Sum(S_YSale_Disc) S_YSale_Disc, "
              "Sum(S_YSale_Amt) S_YSale_Amt From ':CoStkOrdYTDFilterSTk:Stk_Movement'\n\r"
              "Left Join ':CoStkOrdYTDFilterApp:Mas_Stock' on M_PluLinkId=S_PluLinkId\n\r"
              "Where M_Cs_Row>=0 and M_Cs_Col>=0  and S_Store='S01'\n\r"
              "Group by M_Brand,M_PluCode, M_Alu, M_Barcode, M_Desc, S_PluLinkId, M_Color, M_Size,"
              "M_Group, M_Department, M_Category, M_Default_Supplier");

    // Stock movement: the items (and item suppliers) with movement rows in the chosen stores.
    add(t, "StkMoveFilter.tblStock",
        "Select Mas.M_Plucode, Mas.M_Desc, Mas.M_ODesc, Mas.M_Color, Mas.M_Size, Mas.M_Barcode, Mas.M_Alu, Mas.M_LinkCode, "
        "Mas.M_PluLinkID, Mas.M_Group, Mas.M_Department, Mas.M_Category, Mas.M_Brand, Mas.M_Default_Supplier, "
        "Mas.M_StockPack, Mas.M_TYPE, Mas.M_CS_Row, Mas.M_CS_Col, Mas.M_UnitCost, Mas.M_Sub_Brand, Mas.M_Sub_Category, "
        "Mas.M_Sub_Department, Mas.M_Sub_Group\r\nFrom \":CoStkMoveFilterApp:Mas_Stock\" Mas\r\nWhere Mas.M_PluLinkID In "
        "(Select Distinct (Stk.S_PluLinkID) From \":CoStkMoveFilterStk:Stk_Movement\" Stk\r\nWhere \r\n"
        "(Stk.S_Store In ('S01','S03')))\r\nOrder By \r\nMas.M_Default_Supplier, Mas.M_Alu,Mas.M_PluLinkID");
    // Unlike the item text above, this subquery has no store condition, so a movement row in any
    // store brings in the supplier rows of its item. The outer table again takes the alias Mas.
    add(t, "StkMoveFilter.tblStockSupp",
        "Select Mas.M_Supplier, Mas.M_Plucode, Mas.M_LinkCode, Mas.M_PluLinkID, Mas.M_CS_Row, Mas.M_CS_Col\r\n"
        "From \":CoStkMoveFilterApp:Mas_Stock_Supp\" Mas\r\nWhere Mas.M_PluLinkID In "
        "(Select Distinct (Stk.S_PluLinkID) From \":CoStkMoveFilterStk:Stk_Movement\" Stk\r\n)\r\n"
        "Order By \r\nMas.M_Supplier,Mas.M_PluLinkID");

    // Stock take variance, stock ledger (above), area status, latest purchase.
    add(t, "StkTakeFilter.tblStock", stockTakeItems(false));
    // The same subquery filters the supplier table here, so an item with a surplus appears once
    // for each of its supplier rows.
    add(t, "StkTakeFilter.tblStockSupp", stockTakeItems(true));
    // Sorted by group, then barcode; M_PluLinkID settles the order of items that share both.
    add(t, "StkTracFilter.qryIJStock", areaStatus(false));
    add(t, "StkTracFilter.qryIJStockSupp", areaStatus(true));
    // The subquery reads Stk_Stock_Supp, not the movement table, so an item appears only if that
    // table has a row for it in S01 or S02. Its amount of stock plays no part.
    add(t, "StkPurcFilter.tblStock",
              "Select Mas.M_Plucode, Mas.M_LinkCode, Mas.M_Barcode, Mas.M_Alu, Mas.M_PluLinkID, Mas.M_Desc, Mas.M_ODesc, "
              "Mas.M_Color, Mas.M_Size, Mas.M_Group, Mas.M_Department, Mas.M_Category, Mas.M_Brand, Mas.M_StockPack, "
              "Mas.M_CS_Row, Mas.M_CS_Col\r\nFrom \":CoStkPurcFilterApp:Mas_Stock\" Mas\r\nWhere Mas.M_PluLinkID In "
              "(Select Distinct (Stk.S_PluLinkID) From \":CoStkPurcFilterStk:Stk_Stock_Supp\" Stk\r\n"
              "Where \r\nStk.S_Store In ('S01','S02'))\r\nOrder By \r\nMas.M_Department,Mas.M_PluLinkID");

    // Daily stock receive: the document terms extend the join condition.
    add(t, "StkReceiveFilter.qryStkReceive",
              "SELECT S_STORE S_GROUPBY,\r\nM_BRAND S_SUBGROUPBY,\r\nS_PLUCODE,\r\nS_LINKCODE,\r\nS_PLULINKID,\r\n"
              "S_SUPPLIER,\r\nSUM(S_QTY) S_TOTAL_QTY,\r\nSUM(S_FOC) S_TOTAL_FOC,\r\nSUM(S_COST) S_COST_UNIT,\r\n"
              "SUM(S_COSTDISC) S_COST_DISC,\r\nSUM(S_COSTTOTAL) S_COST_TOTAL,\r\nSUM(S_PRICE) S_UNIT_PRICE,\r\n"
              "SUM(S_TOTAL) S_TOTAL_PRICE,\r\nM_DESC,\r\nM_BARCODE,\r\nM_ALU,\r\nM_COLOR,\r\nM_SIZE,\r\nM_GROUP,\r\n"
              "M_DEPARTMENT,\r\nM_CATEGORY,\r\nM_BRAND\r\nFROM ':coStkReceiveStk:STK_SLEDGER' \r\n"
              "INNER JOIN ':coStkReceiveApp:MAS_STOCK' on (M_PluLinkID=S_PluLinkID)\r\n"
              "AND S_STATUS='P' AND S_DOCUMENT='R' \r\nAND S_DATE BETWEEN " + F + " AND " + T + "\r\nAND S_STORE='S01'\r\n"
              "GROUP BY S_STORE, S_PLUCODE, S_LINKCODE, S_PLULINKID, S_SUPPLIER, M_DESC, M_BARCODE, M_ALU, M_COLOR, "
              "M_SIZE, M_GROUP, M_DEPARTMENT, M_CATEGORY, M_BRAND\r\nORDER BY S_STORE,M_BRAND,S_PLUCODE");

    // Sales versus stock: per item over all stores, and per store.
    const QString salesSums = "Sum(S_SALE) S_SALES,Sum(S_SALE_COST) S_SALES_COST,Sum(S_SALE_AMT) S_SALES_AMT,"
                              "Sum(S_BALANCE) S_BALANCE,Sum(S_BALANCE*S_AVGCOST) S_TTLAVGCOST,"
                              "Sum(S_BALANCE*M_UNITCOST) S_TTLUNITCOST,Sum(S_SALE_AMT-S_SALE_COST) S_TTLPROFIT ";
    // The constant 'ALL' is named S_Store, like the column that the Where clause tests. The test
    // has to read the table's column, not the constant. Several sums likewise carry the name of
    // the column they add up, such as S_BALANCE, which later expressions use again as the column.
    // Profit is the sale amount less its cost: 100 against 60 gives 40.
    add(t, "SalesStockFilter.wwQuerySales",
              "Select 'ALL' S_Store, M_BRAND M_GROUPBY, M_DEPARTMENT, M_BRAND, M_CATEGORY, M_GROUP, M_DEFAULT_SUPPLIER, "
              "M_PLUCODE, M_DESC, M_ODESC, M_COLOR, M_SIZE," + salesSums
              + " From ':CoSalesStock:STK_MOVEMENT' Left Join ':CoSalesData:MAS_STOCK' on (M_PLULINKID=S_PLULINKID) "
                "Where S_Store<>'-' Group by M_BRAND, M_PLUCODE, M_DESC, M_ODESC, M_DEPARTMENT, M_CATEGORY, M_GROUP, "
                "M_DEFAULT_SUPPLIER, M_COLOR, M_SIZE");
    // S_Store is the real column here and therefore has to be in the group list. The stock rows
    // come from STK_MOVEMENT_LMTH instead of STK_MOVEMENT, while salesSums fits both because it
    // names its columns without an alias.
    add(t, "SalesStockFilter.wwQuerySales (by store)",
              "Select S_Store, M_CATEGORY M_GROUPBY, M_DEPARTMENT, M_BRAND, M_CATEGORY, M_GROUP, M_DEFAULT_SUPPLIER, "
              "M_PLUCODE, M_DESC, M_ODESC, M_COLOR, M_SIZE," + salesSums
              + " From ':CoSalesStock:STK_MOVEMENT_LMTH' Left Join ':CoSalesData:MAS_STOCK' on (M_PLULINKID=S_PLULINKID) "
                "Where S_Store in ('S01','S02') Group by S_Store, M_CATEGORY, M_PLUCODE, M_DESC, M_ODESC, M_BRAND, "
                "M_DEPARTMENT, M_GROUP, M_DEFAULT_SUPPLIER, M_COLOR, M_SIZE");

    // Fast and slow moving stock, both sources.
    const QString fsHead =
        "SELECT M_PluCode, M_Desc, M_Type, M_Color, M_Size, M_StockPack, M_ODesc, M_Group, M_Department, M_Category, "
        "M_Brand, M_Default_Supplier, Sum(Stk.S_Delivery + Stk.S_Sale + Stk.S_HMSale) TotalDeliSalePkgSale, "
        "Sum(Stk.S_Delivery_Amt + Stk.S_Sale_Amt + Stk.S_HMSale_Amt) TotalDeliSalePkgSaleAmt, "
        "Sum(S_Delivery) TotalDelivery, Sum(S_Delivery_Amt) TotalDeliveryAmt, Sum(S_Sale) TotalSale, "
        "Sum(S_Sale_Amt) TotalSaleAmt, Sum(S_HMSale) TotalPkgSale, Sum(S_HMSale_Amt) TotalPkgSaleAmt, ";
    // S_LsDate and S_LpDate are group columns, so two stock rows of one item with different dates
    // stay separate rows. Department stands first in the list, and there is no Order By to fix the
    // order of the rows.
    const QString fsTail = "\n\rWhere S_Store='S01'\n\rGROUP BY M_Department, M_PluCode, M_Desc, M_Type, M_Color, "
                           "M_Size, M_StockPack, M_ODesc, M_Group, M_Category, M_Brand, M_Default_Supplier, S_LsDate, S_LpDate";
    // PerCost is weighted by balance here and a plain average in the stock-only text below: for 10
    // pieces at 2 and 30 at 4, this one gives 3.5 and the other 3. The two texts otherwise share
    // their head and tail.
    add(t, "StkFSMoveFilter.wwQuerySales",
              fsHead + "Sum(Stk.S_Balance * Stk.S_AvgCost)/Sum(Stk.S_Balance) PerCost, Sum(S_Balance) TotalBal, "
                       "Sum(S_Balance*S_AvgCost) TotalBalVal, S_LsDate, S_LpDate "
                       "FROM \":CoStkFSMoveFilterStk:STK_MOVEMENT\" Stk Left Join \":CoStkFSMoveFilterApp:MAS_STOCK\" App "
                       "on Stk.S_PlulinkID=App.M_plulinkid " + fsTail);
    // "Read Stk Only": the stock database's copy of the item master, the query on the stock connection.
    add(t, "StkFSMoveFilter.wwQuerySales (stock database only)",
              fsHead + "Avg(Stk.S_AvgCost) PerCost, Sum(S_Balance) TotalBal, Sum(S_Balance*S_AvgCost) TotalBalVal, "
                       "S_LsDate, S_LpDate FROM \":CoStkFSMoveFilterStk:STK_MOVEMENT_LMTH\" Stk Left Join MAS_STOCK App "
                       "on Stk.S_PlulinkID=App.M_plulinkid " + fsTail,
        nullptr, "CoStkFSMoveFilterStk");

    // Stock balance forecast.
    add(t, "StockBalFcFilter.QuerySales",
              "Select M.M_Brand M_GroupBy,M.M_PluLinkid, M.M_PluCode, M.M_Desc, M.M_Odesc, M.M_Color, M.M_Size, "
              "M.M_UnitCost, Sum(S.S_AvgCost) S_AvgCost, Sum(S.S_YSale) S_Sales, Sum(S.S_Balance) S_Balance "
              "From ':DbStockFcStk:Stk_Movement' S Left Join ':DbStockFcApp:Mas_Stock' M on (M.M_PluLinkId=S.S_PluLinkId) "
              "Where M.M_PluLinkId<>'-1'\n\rAnd S.S_Store='S01'\n\rAnd M.M_Brand>='B1'\n\rAnd M.M_Brand<='B9'\n\r"
              "Group by M.M_Brand,M.M_Desc, M.M_PluLinkid, M.M_PluCode, M.M_Odesc, M.M_Color, M.M_Size, M.M_UnitCost");

    // Cost exception listings.
    add(t, "CostOverPrice.qryStock",
              "Select Mas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, Mas.M_Color, Mas.M_Size, Mas.M_OrderCost, "
              "Mas.M_UnitCost, Map.M_Price, Map.M_Level, Stk.S_Store, Stk.S_AvgCost\r\n"
              "From \":CoCostOverPriceApp:Mas_Stock\" Mas\r\nInner Join \":CoCostOverPriceApp:Mas_Stock_Price\" Map On "
              "(Mas.M_PluLinkID = Map.M_PluLinkID) and (Map.M_Qty=1) and (Map.M_OfQty=1)\r\n"
              "Inner Join \":CoCostOverPriceStk:Stk_Movement\" Stk On (Mas.M_PluLinkID = Stk.S_PluLinkID) and "
              "((S_AvgCost>M_Price) or (M_OrderCost>M_Price) or (M_UnitCost>M_Price)) And M_Level='LV1' "
              "Order By Mas.M_PluCode, Mas.M_Desc, Mas.M_Color, Mas.M_Size, Stk.S_Store");
    // One negative cost out of the three is enough. The brackets keep the Or tests together, as
    // the item key would otherwise be tied to the first of them only, and every other stock row
    // would match. Costs that are zero or null are not listed.
    add(t, "NegCost.qryStock",
              "Select Mas.M_PluCode, Mas.M_Desc, Mas.M_Color, Mas.M_Size, Mas.M_OrderCost, Mas.M_UnitCost, Stk.S_Store, "
              "Stk.S_AvgCost\r\nFrom \":CoNegCostApp:Mas_Stock\" Mas\r\nInner Join \":CoNegCostStk:Stk_Movement\" Stk On "
              "(Mas.M_PluLinkID = Stk.S_PluLinkID) and\r\n((M_OrderCost<0) or\r\n(M_UnitCost<0) or\r\n(S_AvgCost<0))\r\n"
              "Order By Mas.M_PluCode, Mas.M_Desc, Mas.M_Color, Mas.M_Size, Stk.S_Store");

    // Serial-number write-off and the serial-number enquiry's lookup.
    add(t, "WriteOffFilter.qryStock",
              "Select App.M_PluCode, App.M_Desc, App.M_ODesc, App.M_Barcode, App.M_Group, App.M_Department, "
              "App.M_Category, App.M_Brand, Msn.S_PluLinkID, Msn.S_Sn, Msn.S_Store, Msn.S_Modify_Date, Msn.S_Remark_1 "
              "\n\rfrom ':CoWriteOFilterApp:Mas_Stock' App inner join ':CoWriteOFilterStk:Stk_Movement_Sn' Msn on "
              "(App.M_PluLinkID=Msn.S_PluLinkID) \n\rWhere Msn.S_Status='L' And Msn.S_Store='S01'\n\r"
              "Order By App.M_Plucode, Msn.S_Sn ");
    // Neither table has an alias, so each column is found by its name alone. The second key is
    // written S_PluLInkID, which has to match in spite of its capitals. There is no filter and no
    // order: every serial row that has an item is returned.
    add(t, "SNEnquiry.qryStockSN",
              "Select S_PluLinkID, S_SN, S_Store, M_PluCode, M_Desc, M_GROUP, M_DEPARTMENT, M_CATEGORY, M_BRAND From "
              "':coSNEnqStk:Stk_Movement_Sn' Inner Join ':coSNEnqMas:Mas_Stock' On M_PluLinkID=S_PluLInkID");

    // Sales and delivery by customer: the customers with deliveries.
    add(t, "DeliveryCustFilter.tblCustomer",
              "Select Mas.M_Code, Mas.M_Desc, Mas.M_ODesc, Mas.M_Class, Mas.M_Type\r\n"
              "from \":CoDeliveryCustFilterApp:Mas_Customer\" Mas\r\nwhere Mas.M_Code in (Select Distinct (Stk.S_Customer) "
              "From \":CoDeliveryCustFilterStk:Stk_SLedger\" Stk\r\nWhere \r\n(Stk.S_Store = 'S01') and Stk.S_Date >= "
              + F + " and Stk.S_Date <= " + T + " and Stk.S_Document = 'D')\r\nOrder By \r\nMas.M_Class,Mas.M_Code");

    // AR consolidated sales, AR sales by SKU, AR sales summary by SKU.
    const QString arSums = "SUM(S.S_QTY) S_QTY, SUM(S.S_COST) S_COST, SUM(S.S_PRICE) S_PRICE, SUM(S.S_DISCOUNT) S_DISCOUNT, "
                           "SUM(S.S_COSTDISC) S_COSTDISC, SUM(S.S_TOTAL) S_TOTAL, SUM(S.S_COSTTOTAL) S_COSTTOTAL, "
                           "SUM(S.S_TOTAL-S.S_COSTTOTAL) S_PROFIT ";
    // Starts with AND because it always extends the On clause of a join; the texts that use it
    // have no Where. It ends in a bracket without a blank, so GROUP BY may follow directly. The
    // two stores need their own brackets, or the Or would let every S02 line through, whatever its
    // date and status. The ledger must have the alias S.
    const QString arConditions = " AND S.S_DATE>=" + F + " AND S.S_DATE<=" + T + "  AND S.S_STATUS='P'  And ( S.S_STORE='S01' OR  S.S_STORE='S02')";
    // One row per brand, with the sums from arSums. Lines of S01 and S02 are added together, as
    // the store is not a group column. S_PROFIT is the total less the cost total: 90 and 70 give
    // 20.
    add(t, "ARSalesConsoleFilter.QueryRS",
              "SELECT MAS.M_BRAND M_GROUPBY, " + arSums + "FROM \":CoARSalesConsoleFilterSTK:STK_SLEDGER\" S "
              "INNER JOIN \":CoARSalesConsoleFilterApp:MAS_STOCK\" MAS ON (MAS.M_PLULINKID=S.S_PLULINKID) and S.S_DOCUMENT='D' "
              + arConditions + "GROUP BY MAS.M_BRAND ORDER BY MAS.M_BRAND ");
    // The detail form of the text above: the same ledger lines, but one row per item and grouped
    // under M_GROUP instead of the brand. Its sums add up to the same grand total as those by
    // brand, because the join and the conditions are the same.
    add(t, "ARSalesConsoleFilter.QueryRD",
              "SELECT MAS.M_GROUP M_GROUPBY, MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_CATEGORY, MAS.M_DEFAULT_SUPPLIER, MAS.M_BRAND, "
              "\r\nS.S_PLUCODE, S.S_PLULINKID, MAS.M_DESC, MAS.M_COLOR, MAS.M_SIZE, " + arSums
              + "FROM \":CoARSalesConsoleFilterSTK:STK_SLEDGER\" S INNER JOIN \":CoARSalesConsoleFilterApp:MAS_STOCK\" MAS "
                "ON (MAS.M_PLULINKID=S.S_PLULINKID)  and S.S_DOCUMENT='D' " + arConditions
              + "Group By S.S_PLUCODE, S.S_PLULINKID, MAS.M_DESC, MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_CATEGORY, "
                "MAS.M_DEFAULT_SUPPLIER, MAS.M_BRAND, MAS.M_COLOR, MAS.M_SIZE Order BY MAS.M_Group, MAS.M_DESC ");
    // The item table comes first here and the ledger second, the reverse of the other texts that
    // use arConditions. Customers are compared as text, so C15 lies between C1 and C9 while C95
    // does not. The select list says MAs.M_DESC and the group list plain M_DESC, and the two must
    // be taken for the same column.
    add(t, "ARSalesPLUFilter.QuerySalesPLU",
              "SELECT S.S_ID, S.S_REFNO, S.S_STORE, S.S_PLULINKID, S.S_PLUCODE, S.S_CUSTOMER, S.S_DATE, MAs.M_DESC, "
              "Mas.M_COLOR, Mas.M_SiZE, Mas.M_BARCODE, Mas.M_Group, Mas.M_Department, Mas.M_Category, Mas.M_Brand, "
              "Mas.M_Default_Supplier, " + arSums + "FROM \":CoARSalesPLUFilterAPP:Mas_Stock\" MAS INNER JOIN "
              "\":CoARSalesPLUFilterSTK:STK_SLEDGER\" S ON (Mas.M_PluLinkID=S.S_PluLinkID) AND S.S_DOCUMENT='D' "
              + arConditions + " AND S.S_Customer>='C1' AND S.S_Customer<='C9' GROUP BY S.S_ID, S.S_REFNO, S.S_STORE, "
              "S.S_PLULINKID, S.S_PLUCODE, S.S_CUSTOMER, S.S_DATE, M_DESC, M_COLOR, M_SiZE, M_BARCODE, Mas.M_Group, "
              "Mas.M_Department, Mas.M_Category, Mas.M_Brand, Mas.M_Default_Supplier ORDER BY S.S_PLULINKID, "
              "S.S_CUSTOMER, S.S_DATE ");
    // The application connection ends in APP here and in App in the next text, so a resolver must
    // ignore case to send both to the same database.
    add(t, "ARSalesSumPLUFilter.QueryRS",
              "SELECT MAS.M_CATEGORY M_GROUPBY, " + arSums + "FROM \":CoARSalesSumPLUFilterSTK:STK_SLEDGER\" S "
              "INNER JOIN \":CoARSalesSumPLUFilterAPP:MAS_STOCK\" MAS ON (MAS.M_PLULINKID=S.S_PLULINKID) AND S.S_DOCUMENT='D' "
              + arConditions + "GROUP BY MAS.M_CATEGORY ORDER BY MAS.M_CATEGORY ");
    // Customer, document number and date are group columns as well, so an item sold on two
    // documents gives two rows. Rows are sorted by brand, item and document. M_BRAND is selected
    // twice, once under its own name and once as M_GROUPBY.
    add(t, "ARSalesSumPLUFilter.QueryRD",
              "SELECT MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_CATEGORY, MAS.M_DEFAULT_SUPPLIER, MAS.M_BRAND, MAS.M_BRAND M_GROUPBY, "
              "S.S_Customer, S.S_RefNo, S.S_Date, \r\nS.S_PLUCODE, S.S_PLULINKID, MAS.M_DESC, MAS.M_COLOR, MAS.M_SIZE, "
              + arSums + "FROM \":CoARSalesSumPLUFilterSTK:STK_SLEDGER\" S INNER JOIN \":CoARSalesSumPLUFilterApp:MAS_STOCK\" "
              "MAS ON (MAS.M_PLULINKID=S.S_PLULINKID) AND S.S_DOCUMENT='D' " + arConditions
              + "Group By S.S_PLUCODE, S.S_PLULINKID, MAS.M_DESC, MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_CATEGORY, "
                "MAS.M_DEFAULT_SUPPLIER, MAS.M_BRAND, MAS.M_COLOR, MAS.M_SIZE, S.S_Customer, S.S_RefNo, S.S_Date "
                "Order BY MAS.M_Brand, S.S_PLULINKID, S.S_REFNO ");

    // Free-of-charge deliveries: one row per document line.
    add(t, "DeliveryFocFilter.QueryFocPLU",
              "SELECT MAS.M_BRAND M_GROUPBY, \r\nSTK.S_PLUCODE, STK.S_QTY, STK.S_COST, STK.S_PRICE, STK.S_DISCOUNT, "
              "STK.S_COSTDISC, STK.S_TOTAL, STK.S_COSTTOTAL, STK.S_PLULINKID, STK.S_STORE, STK.S_DATE, STK.S_DOCUMENT, "
              "STK.S_REASON, STK.S_CUSTOMER, STK.S_STATUS, STK.S_REFNO, STK.S_BARCODE, MAS.M_DESC, MAS.M_ALU, MAS.M_GROUP, "
              "MAS.M_DEPARTMENT, MAS.M_CATEGORY, MAS.M_BRAND, MAS.M_COLOR, MAS.M_SIZE, MAS.M_DEFAULT_SUPPLIER FROM "
              "\":CoDeliveryFocFilterStk:STK_SLEDGER\" STK \r\nINNER JOIN \":CoDeliveryFocFilterMas:MAS_STOCK\" MAS ON "
              "MAS.M_PLULINKID=STK.S_PLULINKID \r\nAND (STK.S_DOCUMENT='D' AND S_PRICE=0)  And STK.S_STATUS='P' "
              "And ( STK.S_STORE='S01' OR  STK.S_STORE='S02') And (STK.S_DATE>=" + F + ") And (STK.S_DATE<=" + T + ")"
              " ORDER BY MAS.M_BRAND,STK.S_REFNO,STK.S_PLUCODE ");

    // Consignment deliveries by SKU: every condition in the join, no order.
    add(t, "DeliveryPLUCFilter.qrySales",
              "select S_PluLinkId, S_PluCode, Sum(S_Qty) S_Qty, Sum(S_Price) S_PriceUnit, Sum(S_Discount) S_PriceDisc, "
              "Sum(S_Total) S_PriceTotal, M_Group, M_Department, M_Category, M_Default_Supplier, M_Brand, M_Desc, "
              "M_Color, M_Size, M_Barcode, M_Alu, M_Cons_Rate\r\nFrom \":CoDeliveryPLUCFilterStk:Stk_Sledger\" inner join "
              "\":CoDeliveryPLUCFilterApp:Mas_Stock\" on M_PluLinkId=S_PluLinkId and M_CONS_FLAG= 'T' and S_Document='D' "
              " and S_Status='P'\r\n and S_Store='S01'\r\n and S_Date>=" + F + " and S_Date<=" + T + "\r\n"
              "Group by M_Brand, S_PluLinkId, S_PluCode, M_Group, M_Department, M_Category, M_Default_Supplier, M_Desc, "
              "M_Color, M_Size, M_Barcode, M_Alu, M_Cons_Rate\r\n");
    return t;
}

}  // namespace localsql_test
