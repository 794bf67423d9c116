#pragma once

// The stock balance and stock-take statements, the client filter and
// criteria of the balance filter, and the serial-number memo, as plain
// functions of the filter's choices.

#include "framework/filter/Restriction.h"
#include "framework/filter/StoreScope.h"

#include <QString>
#include <QStringList>

namespace stockbalance {

inline constexpr const char *BalanceReportTitle = "Stock Balance Report";
inline constexpr const char *StockTakeTitle = "Stock Take Listing";
inline constexpr const char *StoreTotalTitle = "Stock Balance Report - Multi Store (Total)";

enum class BalanceMode { Balance, StockTake };
// The order of the filter's "Group By" combo.
enum class Grouping { Brand, Category, Group, Department, Supplier, Shelf, DefaultSupplier };
enum class Period { MonthToDate, LastMonth, LastYear };
enum class CostBase { Unit, Average };

// "Stock Balance Report" → Balance, "Stock Take Listing" → StockTake; false for any other title.
bool modeOfTitle(const QString &title, BalanceMode *mode);

QString periodTable(Period period);    // "Stk_Movement", "Stk_Movement_LMth", "Stk_Movement_LYr"
QString periodCaption(Period period);  // "Month To Date", "Last Month", "Last Year"
QStringList balanceStatusItems();      // "Show All Balance" ...
// What the reports print for an item of balanceStatusItems(): "All Balance",
// "[+] Balance" ... "[+] & [-] Balance"; empty for any other item.
QString balanceCaption(int status);
QStringList sortItems();               // "Sku Code", "Description", "Alu Code", "Barcode"
QString sortCaption(int sort);         // "Sku Code", "Description", "Alu", "Barcode"

// "Mas.M_Brand,Mas.M_Desc,Mas.M_PluLinkID"; the supplier grouping always
// orders by supplier and item key.
QString orderList(Grouping grouping, int sort);
// "Having SUM(Stk.S_Balance) > 0" ... for the balance-status item; empty for 0.
QString balanceCondition(int status);
// "Where " + the conditions joined by " and \r\n"; empty without conditions.
QString whereText(const QStringList &conditions);

struct BalanceChoices {
    BalanceMode mode = BalanceMode::Balance;
    Grouping grouping = Grouping::Brand;
    bool withPrice = false;
    Period period = Period::MonthToDate;
    int balanceStatus = 0;
    int sort = 0;
    CostBase cost = CostBase::Unit;
    QString priceLevel;
    QString itemType = QStringLiteral("NM");  // empty: every type
    framework::filter::StoreChoice store;
    // The user's restriction on the extracted rows (restrictionSqlTerm);
    // it follows the other conditions.
    QString restrictionTerm;
    // What the report prints besides the rows: the serial numbers of each
    // item ("SN Tracking") and, for the stock take, the quantity balance.
    bool serials = false;
    bool quantityBalance = true;
};

// The dataset of the data module the statement is for.
QString balanceQueryName(const BalanceChoices &choices);  // "qryBal", "qryBalP", ... "qryBalST"
QString balanceSql(const BalanceChoices &choices);
// The presence check of the chosen stores' rows in the period table.
QString presenceCheckSql(Period period, const framework::filter::StoreChoice &store);

// The SQL term that keeps a restricted user's extraction inside the
// restriction: a supplier login's own supplier (the supplier grouping's
// MasSup.M_Supplier, else the item's suppliers), a link-restricted user's
// codes; empty for an unrestricted user.
QString restrictionSqlTerm(Grouping grouping, const session::UserRestriction &user);

// --- "OK": the client filter and the criteria --------------------------------

struct CodeRange {
    QString from;
    QString to;
};

// The ranges of the filter panel as the combos hold them.
struct BalanceRanges {
    CodeRange plu, brand, category, group, department, shelf, supplier;
    CodeRange subBrand, subCategory, subGroup, subDepartment;
    bool subBrandVisible = false, subCategoryVisible = false, subGroupVisible = false,
         subDepartmentVisible = false;
    bool skuCode = false;          // "Sku Code" ticked
    bool supplierEnabled = false;  // the supplier range is on (default-supplier grouping)
};

struct ClientFilterTexts {
    QString clientFilter;
    QString criteria;  // "Filter Criteria :-\r\n..." or empty
    QString errors;    // the range error lines; non-empty stops OK
};

inline constexpr const char *FixedExclusions =
    "(M_Type <> 'SI') and (M_Type <> 'HM') and \r\n(M_CS_Row >= 0) and (M_CS_Col >= 0)";

ClientFilterTexts clientFilterTexts(Grouping grouping, bool filter, const BalanceRanges &ranges,
                                    const framework::filter::OwnRange &restriction);

// --- All-store total ----------------------------------------------------------

struct StoreTotalChoices {
    Grouping grouping = Grouping::Brand;  // brand .. supplier (the item's default supplier)
    Period period = Period::MonthToDate;
    int balanceStatus = 0;                // 0 .. 4, on each store row
    QString store;                        // empty: all stores
    bool sortBySize = true;
    QString restrictionTerm;              // restrictionSqlTerm of a restricted user
};

QStringList storeTotalBalanceItems();                // "Show All Balance" .. "Show (0) & (-) Balance"
// Per item, the balances of the chosen stores summed, with the last purchase date.
QString storeTotalSql(const StoreTotalChoices &choices);

// --- Serial numbers ----------------------------------------------------------

// The available (status F) serials of every item in the chosen stores, in one
// query for the whole report: S_PluLinkID, S_Sn.
QString serialNumbersSql(const framework::filter::StoreChoice &store);

}  // namespace stockbalance
