#pragma once

// The consignment deliveries by SKU as plain functions: the per-item sums of
// consignment items and the cost and profit figures from the consignment rate.

#include "sales/SalesSql.h"

namespace sales::bysku {

// The delivery lines of consignment items (M_CONS_FLAG 'T') summed per item,
// every condition extending the join; "Inbox" takes every status but '0'.
// Rows come ordered by the grouping column (M_GROUPBY) and the item code.
QString consignSql(const ArChoices &c, const ArTables &t);

// "Group by : Brand" ... "Group by : Supplier".
QString consignGroupCaption(int grouping);
// "Status : Inbox", "Status : Hold", "Status : Post", "Status : Trash".
QString consignStatusCaption(SalesStatus status);

struct ConsignFigures {
    double rate = 0;    // the item's rate, or its default supplier's when the item's is 0
    double cost = 0;    // sales less the rate's share
    double profit = 0;  // sales - cost
    double profitPct = 0;  // profit / cost x 100; 100 when the cost is 0
    double margin = 0;     // profit / sales x 100; 0 when the sales are 0
};
ConsignFigures consignFigures(double sales, double itemRate, double supplierRate);

// A ratio of sums in percent, 0 when the divisor is 0.
double percentOf(double part, double whole);

}  // namespace sales::bysku
