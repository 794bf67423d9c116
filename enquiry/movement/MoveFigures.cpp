// Stock lost, closing values and transit balances of the movement enquiry.

#include "enquiry/movement/MoveFigures.h"

#include "platform/core/Rounding.h"

namespace enquiry {

namespace {

constexpr int HalfToEven = 1;

// The extended value is narrowed to double first, then rounded at the fourth decimal: the tie
// 0.03125 becomes 0.0312, not 0.0313.
double currency(long double value) { return platform::RoundToMode(double(value), -4, HalfToEven); }

}  // namespace

bool countedItem(const QString &itemType)
{
    return itemType != QLatin1String("SI") && itemType != QLatin1String("HM");
}

double stockLost(double balancePrev, double stkTake) { return double((long double)balancePrev - stkTake); }

double yearStockLost(const YearMovement &y)
{
    // A positive result is stock missing: opening 100, received 20, sold 30 and an actual balance
    // of 85 give 5. Inbound adds and outbound subtracts.
    long double v = y.openBal;
    v += y.receive;
    v += y.trfIn;
    v += y.adjust;
    v += y.proIn;
    v -= y.outbound;
    v += y.inbound;
    v -= y.delivery;
    v -= y.returned;
    v -= y.trfOut;
    v -= y.sale;
    v -= y.hmSale;
    v -= y.proOut;
    v -= y.balance;
    return double(v);
}

double costValue(double avgCost, double quantity)
{
    // The cost is rounded before the multiplication, which shows on large quantities: 1.23456
    // becomes 1.2346, so 1000 units give 1234.6, not 1234.56.
    return currency((long double)currency(avgCost) * quantity);
}

double estimatedBalance(double balance, double transitIn, double transitOut)
{
    return double((long double)balance + transitIn - transitOut);
}

double warehouseBalance(double balance, double transitOut) { return double((long double)balance - transitOut); }

}  // namespace enquiry
