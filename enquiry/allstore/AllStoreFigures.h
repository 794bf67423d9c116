#pragma once

// The computed figures of the all-store enquiry screens: suggested orders,
// turnover and sales rates, gross profit, the item's all-store totals and a
// period's footer sums, the store exclusion condition and the item type
// names. Plain functions, tested without windows.

#include <QHash>
#include <QString>
#include <QStringList>

namespace enquiry {

// A value as the currency type holds it: rounded to 4 decimals, ties to even.
double currencyValue(double value);

// The item's order levels, the same for every store.
struct OrderLevels {
    QString itemType;
    double reorderQty = 0;  // M_ORDQTY: a store at or below it needs an order
    double normalQty = 0;   // M_NORMLEVEL: orders come in whole multiples of it
    double maxLevel = 0;    // M_MAXLEVEL
};
// A store's stock of the item.
struct StoreStock {
    double balance = 0, commitIn = 0, commitOut = 0;
};
// The quantity to order for a store: the need up to the maximum level,
// rounded toward zero to whole multiples of the normal order; 0 for items of
// type SI or HM, a store with more available than the reorder level, or no
// normal order quantity.
double suggestedOrder(const OrderLevels &levels, const StoreStock &store);

// A store row's movements of one period, month or year twins alike.
struct PeriodMovement {
    double inbound = 0, receive = 0, trfIn = 0, proIn = 0, adjust = 0;
    double returned = 0, trfOut = 0, hmSale = 0, proOut = 0;
    double sale = 0, outbound = 0, delivery = 0;
};
double totalIn(const PeriodMovement &m);
double totalOut(const PeriodMovement &m);
// Package sales count both as out and as sale.
double totalSale(const PeriodMovement &m);
// "Turn (%)": out over in; 100 when nothing came in but something went out.
double turnRate(double in, double out);
// "Sales Turn%": sold over in (a negative in gives the opposite sign); 100
// when nothing came in but something was sold.
double salesTurnRate(double in, double sold);

// Gross profit of a period's sales, amount and cost taken as currency.
struct SalesProfit {
    double profit = 0;  // amount less cost
    double markup = 0;  // on cost, %; 0 without cost
    double margin = 0;  // on the amount, %; 0 without amount
};
SalesProfit salesProfit(double amount, double cost);

// The item's totals over its store rows (as filtered).
struct StoreRowSums {
    int count = 0;
    long double balance = 0, balanceValue = 0, commitIn = 0, commitOut = 0, transitIn = 0, transitOut = 0;
    PeriodMovement movement;  // summed
    void add(double balance, double avgCost, double commitIn, double commitOut, double transitIn, double transitOut,
             const PeriodMovement &row);
};
// The header's totals: each sum as currency, the balances with the transits.
struct ItemTotals {
    double balance = 0, value = 0, commitIn = 0, commitOut = 0, transitIn = 0, transitOut = 0;
    double warehouseBalance = 0;  // less what is in transit out
    double estimatedBalance = 0;  // and with what is in transit in
};
ItemTotals itemTotals(const StoreRowSums &sums);

// The footer texts of a turnover grid, by the field of their column
// ("StoreDesc", "TotalIn", "TotalSale", "TotalSaleRate", "S_BALANCE",
// "BalVal", "TotalOut", "TotalRate"). The footer's sale leaves the package
// sales out, while the store rows count them.
QHash<QString, QString> turnoverFooter(const StoreRowSums &sums);

// The client filter that leaves the ticked stores out ("S_Store<>'A' and
// S_Store<>'B'"); empty when none is ticked. Codes are quoted literals.
QString exclusionCondition(const QStringList &excludedStores);

// The name of an item type ("Normal Item" for NM ...); other codes as they are.
QString itemTypeName(const QString &code);

}  // namespace enquiry
