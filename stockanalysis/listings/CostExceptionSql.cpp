// The cost exception statements and the offending-cost tests.
#include "stockanalysis/listings/CostExceptionSql.h"

#include "platform/data/SqlText.h"
#include "stockanalysis/movement/MoveSql.h"

namespace stockanalysis::listings {

// Builds the two cost exception statements and decides which cost cells count as offending. The
// statements pick rows where at least one of three costs fails, and the two tests then judge a
// single cost of such a row. The order and unit cost belong to the item and the average cost to a
// store, so one bad item cost repeats for each of its stores.
QString costOverPriceSql(const QString &level)
{
    QString sql = QStringLiteral(
        "Select Mas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, Mas.M_Color, Mas.M_Size, Mas.M_OrderCost, "
        "Mas.M_UnitCost, Map.M_Price, Map.M_Level, Stk.S_Store, Stk.S_AvgCost "
        "From \":CoCostOverPriceApp:Mas_Stock\" Mas "
        "Inner Join \":CoCostOverPriceApp:Mas_Stock_Price\" Map "
        "on (Mas.M_PluLinkID = Map.M_PluLinkID) and (Map.M_Qty=1) and (Map.M_OfQty=1) "
        "Inner Join \":CoCostOverPriceStk:Stk_Movement\" Stk "
        "on (Mas.M_PluLinkID = Stk.S_PluLinkID) and ((Stk.S_AvgCost>Map.M_Price) or "
        "(Mas.M_OrderCost>Map.M_Price) or (Mas.M_UnitCost>Map.M_Price))");
    // Extends the last join condition, as the statement has no Where. The three cost tests are
    // bracketed together, so the level applies to all of them.
    if (!level.isEmpty())
        sql += QStringLiteral(" And Map.M_Level=") + data::quotedStr(level);
    return sql + QStringLiteral(" Order By Mas.M_PluCode, Mas.M_Desc, Mas.M_Color, Mas.M_Size, Stk.S_Store");
}

QString negativeCostSql()
{
    return QStringLiteral(
        "Select Mas.M_PluCode, Mas.M_Desc, Mas.M_Color, Mas.M_Size, Mas.M_OrderCost, Mas.M_UnitCost, "
        "Stk.S_Store, Stk.S_AvgCost "
        "From \":CoNegCostApp:Mas_Stock\" Mas "
        "Inner Join \":CoNegCostStk:Stk_Movement\" Stk "
        "on (Mas.M_PluLinkID = Stk.S_PluLinkID) and "
        "((Mas.M_OrderCost<0) or (Mas.M_UnitCost<0) or (Stk.S_AvgCost<0)) "
        "Order By Mas.M_PluCode, Mas.M_Desc, Mas.M_Color, Mas.M_Size, Stk.S_Store");
}

// Strictly above, after both sides are cut to currency: 10.00004 against 10 compares as equal and
// is not marked.
bool costAbovePrice(double cost, double price) { return moveCurrency(cost) > moveCurrency(price); }

// Likewise -0.00004 reads as zero and passes.
bool costBelowZero(double cost) { return moveCurrency(cost) < 0; }

}  // namespace stockanalysis::listings
