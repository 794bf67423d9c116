#pragma once

// The texts of the receiving journal by grouping: the back-fill of the
// receiving lines' descriptions and codes, the per-item report query, the
// per-group totals, the captions and each item's share of its group.

#include "framework/filter/RangePair.h"
#include "framework/filter/ReportInputs.h"
#include "framework/filter/StoreScope.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace journals {

// "Group by Brand", "Group by Category", "Group by Department", "Group by
// Group", "Group by Supplier", in this order.
const QStringList &receiveGroupItems();
// The line column of a grouping: S_BRAND, S_CATEGORY, S_DEPARTMENT, S_GROUP, S_SUPPLIER.
QString GroupFieldName(int grouping);

// The code ranges of the "Filter" panel in their order: brand, category,
// group, department, supplier.
inline constexpr int ReceiveGroupCodeRanges = 5;

struct ReceiveGroupChoices {
    int status = 2;  // "Inbox", "Hold", "Post", "Trash"
    QDate dateFrom, dateTo;
    framework::filter::StoreChoice store;
    int grouping = 0;
    bool filter = false;   // "Filter": the ranges below
    bool skuOnly = false;  // "Sku Code": the SKU range replaces the code ranges
    framework::filter::RangeValue sku;
    QList<framework::filter::RangeValue> codes;  // ReceiveGroupCodeRanges texts
    int ownCode = -1;      // a restricted user's own code range (index into codes), the only one applied; -1 all
    QString restriction;   // the restricted user's line condition, or empty
};

// The keys and link codes of the period's receiving lines without
// description, a link code's lines together.
QString backfillLinesSql(const ReceiveGroupChoices &choices);
// Fills one line (:id, :seqno) from its item (:desc ... :grp) if it still has
// no description: one prepared statement for every line, each found by key.
QString backfillLineSql();
// Cost totals per store and grouping code (byGroupCode).
QString receiveGroupTotalsSql(const ReceiveGroupChoices &choices);
// Sums per store, grouping code and item, ordered by the grouping code so
// that no group is split.
QString receiveGroupReportSql(const ReceiveGroupChoices &choices);

// What the report prints: the store choice with its caption ("S1", "All
// Store", "All Store In NORTH") and the "Period", "GroupBy" and "Status" captions.
framework::filter::ReportInputs receiveGroupInputs(const ReceiveGroupChoices &choices);

// The item's share of its group's cost in percent; 0 for a group of no cost.
double receiveGroupPercentage(double itemCost, double groupCost);

}  // namespace journals
