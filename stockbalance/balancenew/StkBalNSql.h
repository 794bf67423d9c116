#pragma once

// "Stock Balance Report (New)": its balance statement (through both
// databases, or on the stock database alone with its item-master copy), the
// client filter and criteria of OK, the calculated figures of each row and
// the documents by grouping, as plain functions.

#include "session/CurrentUser.h"
#include "framework/filter/StoreScope.h"
#include "stockbalance/StkBalSql.h"

#include <QString>
#include <QStringList>

namespace stockbalance {

inline constexpr const char *NewBalanceTitle = "Stock Balance Report (New)";

// The order of the filter's "Group by" combo.
enum class NewGrouping { Brand, Category, Group, Department, DefaultSupplier };

// A currency's figures; no currency chosen is local 1, foreign 1.
struct CurrencyRate {
    QString code;
    double local = 1;
    double foreign = 1;
};

struct NewBalanceChoices {
    Period period = Period::MonthToDate;
    bool stockOnly = false;  // "W/o paradox settings": the stock database's item-master copy
    int balanceStatus = 0;   // 0 .. 6, the items of balanceStatusItems()
    int sort = 0;            // 0 "Sku Code", 1 "Description"
    NewGrouping grouping = NewGrouping::Department;
    framework::filter::StoreChoice store;  // one store or a region with its stores read
    QString restrictionTerm;  // itemRestrictionTerm of a restricted user
    // The figures of each row (newBalanceFigures), worked out as the report reads it.
    CostBase cost = CostBase::Unit;
    CurrencyRate currency;
};

// The SQL term that keeps a restricted user's rows inside the restriction,
// on the item master joined as "App" (`supplierTable`: the item-supplier
// table as the statement names it): a supplier login's own items, a
// link-restricted user's codes; empty for an unrestricted user.
QString itemRestrictionTerm(const session::UserRestriction &user, const QString &supplierTable);

// "Having SUM(Stk.S_Balance) > 0" ... for the status item; empty for 0.
QString newBalanceHaving(int status);
// " and (Stk.S_Balance > 0)" ...: the condition on each store row; empty for 0.
QString newBalanceRowCondition(int status);
// "WHERE S_STORE='S1' " or "WHERE S_STORE IN ('S1','S2') "; empty for all
// stores. A region's store list must not be empty (the filter stops before).
QString newBalanceStoreText(const framework::filter::StoreChoice &store);
// The per-item balance statement, ordered by its group columns.
QString newBalanceSql(const NewBalanceChoices &choices);
// "(N) Stock Balance By Brand" ...: the document and template base name.
QString newBalanceDocName(NewGrouping grouping);

// --- "OK" ---------------------------------------------------------------------

inline constexpr const char *NewBalanceTypeFilter = "M_Type<>'SI' and M_Type<>'HM' ";

struct NewBalanceRanges {
    bool filter = false;   // "Filter" ticked
    bool skuCode = false;  // "Sku Code" ticked
    CodeRange plu, brand, category, group, department, supplier;
};

struct NewBalanceFilterTexts {
    QString clientFilter;
    QString criteria;  // "Filter Criteria :-\r..." or empty without "Filter"
};

NewBalanceFilterTexts newBalanceFilterTexts(const NewBalanceRanges &ranges);

// --- Calculated figures ---------------------------------------------------------

struct NewBalanceRow {
    double balance = 0;  // S_BALANCE
    double unitCost = 0;  // M_UNITCOST
    double avgCost = 0;  // S_AVGCOST
    double transitIn = 0;
    double transitOut = 0;
};

struct NewBalanceFigures {
    double totalCost = 0;    // TotalCostCalc: balance × the chosen cost
    double printCost = 0;    // PrintCost
    double balanceReal = 0;  // S_BALANCE_REAL: with transit
    double convertedCost = 0;  // S_TTLCOST_CALC_ON: the stock value in the currency
};

NewBalanceFigures newBalanceFigures(const NewBalanceRow &row, CostBase cost, const CurrencyRate &currency);

// The currency's figure as its edit shows it: "#0.00######".
QString currencyFigureText(double value);

}  // namespace stockbalance
