#pragma once

// The per-store reorder and the reorder by year-to-date sales statements,
// their captions and figures, as plain functions of the filters' choices.

#include "session/CurrentUser.h"
#include "framework/filter/StoreScope.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace stockanalysis {

inline constexpr const char *ReorderStoreTitle = "Stock Reorder Report (Store)";
inline constexpr const char *ReorderYtdTitle = "Stock Reorder Report by YTD Sales";

// What keeps a restricted user's rows inside the restriction: a supplier
// login's items (its Mas_Stock_Supp rows), or a link-restricted user's codes.
using ItemRestriction = session::UserRestriction;

// "(<prefix>M_PluLinkId In (Select ... From <supplierTable> ... = 'SUP1'))" or
// "(<prefix>M_Brand In ('B1','B2'))"; empty without a restriction.
QString itemRestrictionTerm(const ItemRestriction &restriction, const QString &prefix, const QString &supplierTable);
QString itemRestrictionTerm(const QString &prefix, const QString &supplierTable);  // the current user

// --- per-store reorder -----------------------------------------------------

// "Group By Brand" .. "Group By Default Supplier" (the index of "Group By").
enum class ReorderGroup { Brand, Category, Group, Department, DefaultSupplier };

struct ReorderStoreChoices {
    ReorderGroup grouping = ReorderGroup::Brand;
    int sort = 0;  // Sku Code, Description, Alu, Barcode
    framework::filter::StoreChoice store;
    ItemRestriction restriction;
    QStringList stores = {};  // the codes of the chosen stores: the export writes a file for each
};

QString reorderStoreGroupByCaption(ReorderGroup grouping);  // "Group by : Brand"
QString reorderStoreSortCaption(int sort);                   // "Sort Order : Sku Code"
// The code list of the grouping, on the item connection (the group names).
QString reorderStoreGroupListSql(ReorderGroup grouping);
// qryStockR: the items at or below a store's own reorder quantity, per store,
// ordered by store, the grouping column and the sort.
QString reorderStoreSql(const ReorderStoreChoices &choices);

struct StoreSuggestion {
    double balanceAmount = 0;  // S_Balance_amt
    double quantity = 0;       // S_Suggest
    double amount = 0;         // S_Suggest_amt
};

// The maximum level less the available quantity in whole normal orders (cut
// toward zero, 0 for a normal order of 0) and the values at the order cost.
StoreSuggestion storeSuggestion(double balance, double commitIn, double commitOut, double maxLevel,
                                double normLevel, double orderCost);

// --- reorder by year-to-date sales ----------------------------------------

struct ReorderYtdChoices {
    ReorderGroup grouping = ReorderGroup::Brand;  // index 4 groups by the default supplier
    int sort = 0;
    bool allStores = false;
    QString store;
    bool activeOnly = true;   // "Stock Status": "Active"
    int reorderWeeks = 2;     // "Reord. Level Factor"
    int maxWeeks = 3;         // "Max. Level Factor"
    QDate today;
    ItemRestriction restriction;
};

// The days of the year up to `day`, 1 January being 1.
int dayOfYear(const QDate &day);
QString reorderYtdGroupByCaption(ReorderGroup grouping);  // "Group by : Default Supplier"
QString reorderYtdSortCaption(int sort);                   // "Sort Order by : Sku Code"
// qrySales: the year-to-date sales per item with the levels they give,
// grouped (and ordered) by the grouping column first.
QString reorderYtdSql(const ReorderYtdChoices &choices);

}  // namespace stockanalysis
