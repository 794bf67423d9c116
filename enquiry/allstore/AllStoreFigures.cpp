// Suggested orders, turnover and sales rates, profit, totals and the exclusion condition.

#include "enquiry/allstore/AllStoreFigures.h"

#include "enquiry/movement/MoveFigures.h"
#include "platform/core/DecimalValue.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/data/SqlText.h"

#include <cmath>

namespace enquiry {

// Works out the figures of the all-store screens from plain arguments, with no changing state of
// its own. Store rows are gathered one at a time through StoreRowSums::add; itemTotals and
// turnoverFooter then read the finished sums, so footer rates come from summed quantities and are
// not averages of the row rates. Money passes through currencyValue, which keeps 4 decimals.
double currencyValue(double value) { return platform::RoundToMode(value, -4, int(platform::RoundMode::HalfEven)); }

double suggestedOrder(const OrderLevels &levels, const StoreStock &store)
{
    // Also guards the division by normalQty below.
    if (!countedItem(levels.itemType) || levels.normalQty == 0)
        return 0;
    // Stock exactly at the reorder level goes on and gets an order; only more than that level
    // stops here.
    if (store.balance + store.commitIn - store.commitOut > levels.reorderQty)
        return 0;
    const double need = levels.maxLevel - store.balance - store.commitIn + store.commitOut;
    // With maximum 100, balance 7, nothing committed in, 5 committed out and normal order 12, the
    // need is 98; 98 / 12 is cut from 8.17 to 8, so 96 are suggested.
    return std::trunc(need / levels.normalQty) * levels.normalQty;
}

double totalIn(const PeriodMovement &m) { return m.inbound + m.receive + m.trfIn + m.proIn + m.adjust; }

double totalOut(const PeriodMovement &m) { return m.returned + m.trfOut + m.hmSale + m.proOut; }

double totalSale(const PeriodMovement &m) { return m.sale + m.hmSale + m.outbound + m.delivery; }

double turnRate(double in, double out)
{
    if (in <= 0 && out > 0)
        return 100;
    // In 40 and out 10 give 25. What is left after this test, such as nothing going out, gives 0.
    if (in > 0 && out > 0)
        return out / in * 100;
    return 0;
}

double salesTurnRate(double in, double sold)
{
    // Only zero is special here: in -20 and sold 5 give -25, where turnRate would answer 100 for
    // the same pair.
    if (in != 0)
        return sold / in * 100;
    return sold != 0 ? 100 : 0;
}

SalesProfit salesProfit(double amount, double cost)
{
    // Rounding comes before the zero tests, so a cost that rounds to 0.0000 counts as no cost and
    // is not divided by. Amount 150 and cost 100 give profit 50, markup 50 % and margin 33.33 %.
    const double amt = currencyValue(amount);
    const double cst = currencyValue(cost);
    SalesProfit p;
    p.profit = currencyValue(amt - cst);
    p.markup = cst != 0 ? (amt - cst) / cst * 100 : 0;
    p.margin = amt != 0 ? (amt - cst) / amt * 100 : 0;
    return p;
}

void StoreRowSums::add(double bal, double avgCost, double cmIn, double cmOut, double trIn, double trOut,
                       const PeriodMovement &row)
{
    ++count;
    balance += bal;
    // Each row is valued at its own average cost, and the cast makes the product long double
    // before it is added.
    balanceValue += (long double)bal * avgCost;
    commitIn += cmIn;
    commitOut += cmOut;
    transitIn += trIn;
    transitOut += trOut;
    PeriodMovement &m = movement;
    m.inbound += row.inbound, m.receive += row.receive, m.trfIn += row.trfIn, m.proIn += row.proIn;
    m.adjust += row.adjust, m.returned += row.returned, m.trfOut += row.trfOut, m.hmSale += row.hmSale;
    m.proOut += row.proOut, m.sale += row.sale, m.outbound += row.outbound, m.delivery += row.delivery;
}

ItemTotals itemTotals(const StoreRowSums &sums)
{
    ItemTotals t;
    t.balance = currencyValue(double(sums.balance));
    t.value = currencyValue(double(sums.balanceValue));
    t.commitIn = currencyValue(double(sums.commitIn));
    t.commitOut = currencyValue(double(sums.commitOut));
    t.transitIn = currencyValue(double(sums.transitIn));
    t.transitOut = currencyValue(double(sums.transitOut));
    // Both balances start from the values already rounded above, so they agree with the figures
    // shown beside them.
    t.warehouseBalance = warehouseBalance(t.balance, t.transitOut);
    t.estimatedBalance = estimatedBalance(t.balance, t.transitIn, t.transitOut);
    return t;
}

QHash<QString, QString> turnoverFooter(const StoreRowSums &sums)
{
    const PeriodMovement &m = sums.movement;
    const double in = totalIn(m);
    const double out = totalOut(m);
    // Package sales are still part of out, so they raise TotalRate but not TotalSaleRate.
    const double sold = m.sale + m.delivery + m.outbound;
    const auto whole = [](double v) { return platform::formatFloat(QStringLiteral("###0"), v); };
    const auto rate = [](double v) { return platform::formatFloat(QStringLiteral("###0.00"), v); };
    return {{QStringLiteral("StoreDesc"), QStringLiteral("Record : ") + QString::number(sums.count)},
            {QStringLiteral("TotalIn"), whole(in)},
            {QStringLiteral("TotalSale"), whole(sold)},
            {QStringLiteral("TotalSaleRate"), rate(salesTurnRate(in, sold))},
            {QStringLiteral("S_BALANCE"), whole(double(sums.balance))},
            {QStringLiteral("BalVal"), rate(currencyValue(double(sums.balanceValue)))},
            {QStringLiteral("TotalOut"), whole(out)},
            {QStringLiteral("TotalRate"), rate(turnRate(in, out))}};
}

QString exclusionCondition(const QStringList &excludedStores)
{
    QStringList terms;
    for (const QString &store : excludedStores)
        terms << QStringLiteral("S_Store<>") + data::quotedStr(store);
    return terms.join(QStringLiteral(" and "));
}

QString itemTypeName(const QString &code)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("NM"), QStringLiteral("Normal Item")},
        {QStringLiteral("CS"), QStringLiteral("Attribute & Size")},
        {QStringLiteral("HM"), QStringLiteral("Un-Countable Package")},
        {QStringLiteral("CP"), QStringLiteral("Countable Package")},
        {QStringLiteral("PP"), QStringLiteral("Plu With Price")},
        {QStringLiteral("PW"), QStringLiteral("Plu With Weight")},
        {QStringLiteral("SI"), QStringLiteral("Non Inventory Item")},
        {QStringLiteral("NF"), QStringLiteral("Non Found PLU")},
    };
    // The lookup is case-sensitive: "NM" gives its name, while "nm" comes back as it is.
    return names.value(code, code);
}

}  // namespace enquiry
