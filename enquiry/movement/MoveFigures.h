#pragma once

// The figures of the movement enquiry that are computed rather than read:
// stock lost (month and year), closing and lost values, the estimated and
// warehouse balances. Plain functions, tested without windows.

#include <QString>

namespace enquiry {

// An item is counted in the stock lost unless its type is "SI" or "HM".
bool countedItem(const QString &itemType);

// The month's stock lost: the variance of the last stock take.
double stockLost(double balancePrev, double stkTake);

// The year's movements behind the year's stock lost.
struct YearMovement {
    double openBal = 0, receive = 0, trfIn = 0, adjust = 0, proIn = 0, outbound = 0, inbound = 0, delivery = 0,
           returned = 0, trfOut = 0, sale = 0, hmSale = 0, proOut = 0, balance = 0;
};
// The book balance the year's movements give, less the actual balance,
// summed in a fixed order in extended precision.
double yearStockLost(const YearMovement &year);

// A currency value: the average cost as currency (4 decimals) times the
// quantity, rounded to 4 decimals with ties to even.
double costValue(double avgCost, double quantity);

// Balance with the transits: estimated (in added, out taken) and warehouse (out taken).
double estimatedBalance(double balance, double transitIn, double transitOut);
double warehouseBalance(double balance, double transitOut);

}  // namespace enquiry
