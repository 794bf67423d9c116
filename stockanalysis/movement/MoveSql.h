#pragma once

// The stock movement statements (item list, per-item sums of the period,
// unit prices, store check, promotion totals) and the report's calculated
// figures, as plain functions of the filter's choices.

#include "framework/filter/StoreScope.h"

#include <QDate>
#include <QString>
#include <array>

namespace stockanalysis {

inline constexpr const char *MovementTitle = "Stock Movement Report";

// The "Period" combo.
enum class MovePeriod { MonthToDate, YearToDate, LastMonth, LastYear };
// The "Group By" combo; Supplier reads the item and supplier rows.
enum class MoveGroup { Brand, Category, Group, Department, Supplier, DefaultSupplier };
// The "View Status" combo.
enum class MoveView { Quantity, Amount, QuantityAndAmount };

// What a movement report is made from: the extraction's choices and the
// report's view of them.
struct MoveChoices {
    MoveGroup grouping = MoveGroup::Brand;
    int sort = 0;  // Sku Code, Description, Alu, Barcode
    MovePeriod period = MovePeriod::MonthToDate;
    MoveView view = MoveView::Quantity;
    bool withUnitPrice = false;
    QString priceLevel;
    framework::filter::StoreChoice store;
};

QString movePeriodText(MovePeriod period);  // "Month To Date" ...
QString moveFiguresTable(MovePeriod period);  // Stk_Movement, Stk_Movement_LMth, Stk_Movement_LYr

// The period's sums of every item of the chosen stores, one row per item:
// S_PluLinkID, then the 32 columns of the period (monthly or yearly family).
QString moveSumsSql(MovePeriod period, const framework::filter::StoreChoice &store);
// "Mas.M_Brand,Mas.M_Desc,Mas.M_PluLinkID"; supplier: by supplier and item.
QString moveOrderBy(MoveGroup grouping, int sort);
// The item list (tblStock) or item and supplier list (tblStockSupp), read
// from the item master alone; the rows are then narrowed to the link ids of
// moveKeysSql. Non-inventory items and packages are left out of the item
// list; `restriction` keeps a restricted user inside the restriction.
QString moveItemsSql(MoveGroup grouping, int sort, const QString &restriction);
// The link ids listed whatever the period: those with Stk_Movement rows in
// the chosen stores (the sums of a period on Stk_Movement hold the same ids).
QString moveKeysSql(const framework::filter::StoreChoice &store);
// "Select S_Store From <table>" with the chosen stores.
QString moveCheckSql(MovePeriod period, const framework::filter::StoreChoice &store);
// The unit prices of a level; without "With Unit Price" a text that finds no row.
QString movePriceSql(bool withUnitPrice, const QString &level);

// "31", "30", "29" or "28" (a year divisible by 4 is a leap year).
QString daysInMonthText(int month, int year);
struct DateRange {
    QDate from, to;
};
DateRange promotionRange(MovePeriod period, const QDate &today);
// The net amounts of sold lines without item per store and discount type;
// narrowed to the store, or to the region's stores.
QString promotionSql(const framework::filter::StoreChoice &store, const DateRange &range);

// --- calculated figures ------------------------------------------------------

// The 32 sums in column order (Opening qty/value ... billing out qty/price/cost).
using MoveSums = std::array<double, 32>;

struct MoveFigures {
    // Quantities
    double open = 0, delivery = 0, receive = 0, adjust = 0, ret = 0, trfIn = 0, trfOut = 0, sales = 0,
           hmSales = 0, proIn = 0, proOut = 0, lost = 0, bal = 0, billIn = 0, billOut = 0;
    // Values (currency, four decimals)
    double openVal = 0, deliveryVal = 0, receiveVal = 0, adjustVal = 0, retVal = 0, trfInVal = 0, trfOutVal = 0,
           salesVal = 0, hmSalesVal = 0, proInVal = 0, proOutVal = 0, lostVal = 0, balVal = 0, billInPrice = 0,
           billInCost = 0, billOutPrice = 0, billOutCost = 0;
    // Values at unit cost (the cost used whole)
    double openValCost = 0, deliveryValCost = 0, receiveValCost = 0, adjustValCost = 0, retValCost = 0,
           trfInValCost = 0, trfOutValCost = 0, proInValCost = 0, proOutValCost = 0, lostValCost = 0, balValCost = 0;
    double totalPrice = 0, uCostVal = 0, avgCost = 0, avgSold = 0, markDownUC = 0, markDownAC = 0;
};

// The figures of an item from its sums, its unit cost and its unit price (0: none).
MoveFigures moveFigures(const MoveSums &sums, double unitCost, double unitPrice);

// A value as a currency holds it: four decimals, halves to even.
double moveCurrency(double value);

}  // namespace stockanalysis
