#pragma once

// The stock reorder and alert statements and the suggested order, as plain
// functions of the filter's choices.

#include "framework/filter/StoreScope.h"

#include <QString>

namespace stockanalysis {

inline constexpr const char *ReorderTitle = "Stock Reorder Report";
inline constexpr const char *AlertTitle = "Stock Alert Report";

enum class StkOrdMode { Reorder, Alert };

// The index of the "Group By" combo; Supplier reads qryIJStockSupp.
enum class StkOrdGrouping { Brand, Category, Group, Department, Supplier };

// "Stock Reorder Report" -> Reorder, "Stock Alert Report" -> Alert; false for another title.
bool stkOrdModeOfTitle(const QString &title, StkOrdMode *mode);

// Non-inventory items, uncountable packages and matrix header rows never show.
inline constexpr const char *StkOrdAlwaysTerms =
    "(M_Type <> 'SI') and (M_Type <> 'HM') and \r\n(M_CS_Row >= 0) and (M_CS_Col >= 0)";

// The available quantity of a store row at or below the item's reorder
// level (minimum level in alert mode).
QString stkOrdModeTerm(StkOrdMode mode);
// "Mas.M_Brand,Mas.M_Desc,Mas.M_PluLinkID"; the supplier grouping orders by supplier and item whatever the sort.
QString stkOrdOrderBy(StkOrdGrouping grouping, int sort);

struct StkOrdChoices {
    StkOrdMode mode = StkOrdMode::Reorder;
    StkOrdGrouping grouping = StkOrdGrouping::Brand;
    int sort = 0;  // Sku Code, Description, Alu, Barcode
    framework::filter::StoreChoice store;
    // Keeps a restricted user's extraction inside the restriction; after the store term.
    QString restrictionTerm;
};

// "Where \r\n<mode term> and \r\n<store term>[ and \r\n<restriction>]".
QString stkOrdWhere(const StkOrdChoices &choices);
// The item query (qryIJStock) or, for the supplier grouping, the item and supplier query (qryIJStockSupp).
QString stkOrdSql(const StkOrdChoices &choices);
// "Select S_Store From Stk_Movement" with the chosen stores.
QString stkOrdCheckSql(const framework::filter::StoreChoice &store);

struct Suggestion {
    double quantity = 0;  // SuggOrd
    double value = 0;     // SuggOrdVal, four decimals
};

// The maximum level less the available quantity, cut down toward zero to
// whole normal orders, and its value at the order cost (read as a
// four-decimal currency, the product rounded to four decimals). A normal
// order of 0 suggests nothing.
Suggestion suggestedOrder(double maxLevel, double balance, double commitIn, double commitOut, double normLevel,
                          double orderCost);

}  // namespace stockanalysis
