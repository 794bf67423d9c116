#pragma once

// The statements of the two crosstab balance filters (multi-store and
// attribute & size) from one builder, and the client filter and criteria of
// their OK, as plain functions of the filters' choices.

#include "framework/filter/StoreScope.h"
#include "stockbalance/StkBalSql.h"

#include <QString>
#include <QStringList>

namespace stockbalance::crosstab {

inline constexpr const char *MultiStoreTitle = "Stock Balance Report - Multi Store";
inline constexpr const char *AttributeSizeTitle = "Stock Balance Report - Attribute & Size";

// Multi-store: one column per store; attribute & size: one column per size.
enum class Shape { MultiStore, AttributeSize };
// By "With Unit Price" and "With Unit Cost".
enum class ValueKind { Plain, Price, Cost, PriceCost };
// The order of the "Group By" combo; AttributeSize only in the attribute & size filter.
enum class CrossGrouping { Brand, Category, Group, Department, Supplier, AttributeSize };

ValueKind valueKind(bool withPrice, bool withCost);
QStringList groupingItems(Shape shape);
QStringList crossBalanceItems();              // "Show All Balance" .. "Show (0) & (-) Balance"
QString crossBalanceCondition(int status);    // "(Stk.S_Balance > 0)" ...; empty for 0
// "qryBalMS", "qryBalMSP", "qryBalMSC", "qryBalMSCP"; "qryBalAS" ...
QString crossQueryName(Shape shape, ValueKind kind);

struct CrossChoices {
    Shape shape = Shape::MultiStore;
    CrossGrouping grouping = CrossGrouping::Brand;
    ValueKind kind = ValueKind::Plain;
    QString codeColumn = QStringLiteral("Barcode");  // multi-store: "PluCode", "Barcode" or "Alu"
    Period period = Period::MonthToDate;
    int balanceStatus = 0;
    // All stores, one store (attribute & size only) or a list of stores.
    framework::filter::StoreChoice store;
    bool consolidate = false;  // multi-store: every store in one column "All"
    QString priceLevel;
    // A restricted user's term on the rows (restrictionSqlTerm); joined to the item condition.
    QString restrictionTerm;
};

// The stores of a region for the multi-store filter: `region` in order, and
// in front the default store when "Included" is ticked and it is not listed.
QStringList multiStoreList(const QStringList &region, bool included, const QString &defaultStore);

QString crossBalanceSql(const CrossChoices &choices);

// --- "OK" ---------------------------------------------------------------------

struct CrossRanges {
    CodeRange plu, brand, category, group, department, supplier, cs;
};

struct CrossFilterInput {
    Shape shape = Shape::MultiStore;
    bool supplierGrouping = false;
    bool filter = false;   // "Filter" ticked
    bool skuCode = false;  // "Sku Code" ticked
    CrossRanges ranges;
    framework::filter::OwnRange restriction;
};

struct CrossFilterTexts {
    QString clientFilter;
    QString criteria;  // "Filter Criteria :-\r\n..." or empty
    QString errors;    // range error lines; non-empty stops OK
};

CrossFilterTexts crossFilterTexts(const CrossFilterInput &input);

}  // namespace stockbalance::crosstab
