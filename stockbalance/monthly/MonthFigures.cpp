// The monthly statement's totals, printed lines and CSV texts.

#include "stockbalance/monthly/MonthFigures.h"

#include "platform/core/CsvText.h"

namespace stockbalance::monthly {

// Works out a row's totals from its stored figures and fixes how the row is laid out in the grid,
// in print and in CSV. monthTotals fetches each figure by column name through the callback, sums
// what came in and went out, and only then derives the closing values from those sums. The grid
// and statement tables name calculated totals by shared constants, so they sit beside stored
// columns in one field list.
MonthTotals monthTotals(const FigureOf &f)
{
    MonthTotals t;
    // Transfers in enter the cost total at their amount (the grid's
    // "TransferInTotl" and the statement's line) and the amount total at cost.
    t.costIn = f("S_RECEIVE_COST") + f("S_TRANSFER_IN_AMT") + f("S_BILLING_IN_COST") + f("S_ADJUST_COST");
    // S_OWNUSE_AMT and S_BROKEN_STOCK belong among the costs, because the monthly calculation
    // fills them with cost sums.
    t.costOut = f("S_DELIVERY_COST") + f("S_RETURN_COST") + f("S_TRANSFER_OUT_COST") + f("S_BILLING_OUT_COST") +
                f("S_SALE_COST") + f("S_OWNUSE_AMT") + f("S_BROKEN_STOCK");
    t.priceIn = f("S_RECEIVE_AMT") + f("S_TRANSFER_IN_COST") + f("S_BILLING_IN_AMT") + f("S_PRICE_INCREASED");
    t.priceOut = f("S_DELIVERY_AMT") + f("S_RETURN_AMT") + f("S_TRANSFER_OUT_AMT") + f("S_BILLING_OUT_AMT") +
                 f("S_SALE_AMT") + f("S_PRICE_DECREASED");
    // An opening value of 1000 with 300 in and 450 out closes at 850.
    t.balCost = f("S_OPENBAL_COST") + t.costIn - t.costOut;
    t.balTotl = f("S_OPENBAL_AMT") + t.priceIn - t.priceOut;
    return t;
}

const std::vector<GridColumn> &gridColumns()
{
    // The order is also a lookup key: the grid model finds a column's entry by its index. Store,
    // month and year identify the row and calculated totals have no stored column, so none of them
    // is editable.
    static const std::vector<GridColumn> columns = {
        {"S_STORE", "Store", false},
        {"StoreDesc", "StoreDesc", false},
        {"S_MONTH", "Month", false},
        {"S_YEAR", "Year", false},
        {"S_OPENBAL_COST", "OpenBalCost", true},
        {"S_RECEIVE_COST", "ReceiveCost", true},
        {"S_TRANSFER_IN_AMT", "TransferInTotl", true},
        {"S_BILLING_IN_COST", "BillingInCost", true},
        {"S_ADJUST_COST", "ChangeCost", true},
        {"S_PRICE_INCREASED", "PriceIncrease", true},
        {CostTotalIn, "CostTotl_In", false},
        {"S_DELIVERY_COST", "DeliveryCost", true},
        {"S_RETURN_COST", "ReturnCost", true},
        {"S_TRANSFER_OUT_COST", "TransferOutCost", true},
        {"S_BILLING_OUT_COST", "BillingOutCost", true},
        {"S_SALE_DISC", "SalesDisc", true},
        {"S_SALE_COST", "SalesCost", true},
        {"S_OWNUSE_AMT", "OwnUseTotl", true},
        {"S_BROKEN_STOCK", "BrokenStock", true},
        {CostTotalOut, "CostTotl_Out", false},
        {"S_PRICE_DECREASED", "PriceDecrease", true},
        {"S_VOUCHER", "Voucher", true},
        {BalCost, "BalCOST", false},
    };
    return columns;
}

const std::vector<StatementLine> &statementLines()
{
    // Side marks figures that enter neither cost total, such as S_VOUCHER. A figure added to
    // costIn or costOut needs an Item line here, or the printed items no longer add up.
    static const std::vector<StatementLine> lines = {
        {"STOCK BRING FORWARD", "S_OPENBAL_COST", LineColumn::Total},
        {"PURCHASE", "S_RECEIVE_COST", LineColumn::Item},
        {"TRANSFER IN NOTE", "S_TRANSFER_IN_AMT", LineColumn::Item},
        {"INTER-BRANCH STOCK TRANSFER IN", "S_BILLING_IN_COST", LineColumn::Item},
        {"STOCK ADJUSTMENT", "S_ADJUST_COST", LineColumn::Item},
        {"PRICE INCREASED", "S_PRICE_INCREASED", LineColumn::Side},
        {"TOTAL STOCK IN", CostTotalIn, LineColumn::Total},
        {"INTER-BRANCH STOCK TRANSFER OUT", "S_BILLING_OUT_COST", LineColumn::Item},
        {"TRANSFER OUT NOTE", "S_TRANSFER_OUT_COST", LineColumn::Item},
        {"DELIVERY", "S_DELIVERY_COST", LineColumn::Item},
        {"RETURN TO SUPPLIER", "S_RETURN_COST", LineColumn::Item},
        {"PRICE DECREASED", "S_PRICE_DECREASED", LineColumn::Side},
        {"BROKEN STOCK", "S_BROKEN_STOCK", LineColumn::Item},
        {"SHOP-OWN USED", "S_OWNUSE_AMT", LineColumn::Item},
        {"VOUCHER", "S_VOUCHER", LineColumn::Side},
        {"SALES DISC", "S_SALE_DISC", LineColumn::Side},
        {"NET SALES - COST", "S_SALE_COST", LineColumn::Item},
        {"TOTAL STOCK OUT", CostTotalOut, LineColumn::Total},
        {"STOCK BALANCE C/FORWARD", BalCost, LineColumn::Total},
    };
    return lines;
}

QString csvValue(const QVariant &value, bool numeric)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Fifteen digits hide binary rounding: 0.1 + 0.2 is written as 0.3, and 12.50 as 12.5.
    if (numeric)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QByteArray csvLine(const QStringList &fields)
{
    return (platform::csvLine(fields) + QStringLiteral("\r\n")).toUtf8();
}

}  // namespace stockbalance::monthly
