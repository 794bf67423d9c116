#pragma once

// The daily sales and stock balance statement as plain functions of the
// filter's choices: the store's normal, posted sales lines of a range of
// closing days summed per item, price and cost beside the item's balance.

#include <QDate>
#include <QString>

namespace sales::daily {

struct CodeRange {
    QString from, to;
};

struct DailySalesChoices {
    QString store;
    bool byPriceLevel = false;  // "Filter By Price Level"
    QString priceLevel;
    QDate from, to;
    bool filter = false;   // "Filter"
    bool skuCode = true;   // "Sku Code": the item range instead of the four code ranges
    CodeRange plu, brand, category, group, department;
    int ownLevel = -1;     // a link-restricted user's level (0 brand .. 3 department), the only code range applied; -1 all
    QString restriction;   // a restricted user's term on the sales lines
};

// The select list and the join: every sales line counts, with a balance of
// 0 when its item has no movement row in the store (a left join).
QString dailySalesSelect();
// "Where SDTL_Store='S01' And (SDTL_STATUS='NS') ..." with the closing days,
// the price level, the ranges and the restriction; values quoted.
QString dailySalesWhere(const DailySalesChoices &choices);
// The whole statement, ordered by store, group, category, department (the
// report's groups), brand, item and selling price.
QString dailySalesSql(const DailySalesChoices &choices);
// "Filter Criteria : \n\rPLU Code From A To B", the four code ranges, or
// empty without "Filter".
QString dailySalesCriteria(const DailySalesChoices &choices);
// The error lines of reversed ranges (dates, then the ranges "Filter" uses).
QString dailySalesRangeErrors(const DailySalesChoices &choices);

}  // namespace sales::daily
