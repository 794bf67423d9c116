#pragma once

// The data module of a report by SKU: the shared lookup module's lists and
// connections with the journal's own datasets (the item master, the sums per
// item, the work table's rows with their lines, the extra range's list and
// the chosen price level's prices).

#include "framework/bysku/PluSummary.h"
#include "framework/dm_StkLedgerFilter.h"

namespace framework::bysku {

class TdmPluFilter : public framework::TdmStkLedgerFilter {
public:
    // Connects, opens the lists and creates the journal's datasets (the
    // item master unread); a database error propagates.
    explicit TdmPluFilter(PluJournal journal);
    ~TdmPluFilter() override;

    const PluJournal journal;

    data::Dataset *wwTablePdoxtbl = nullptr;   // the work table with its description lookups
    data::Dataset *wwTableSLedger = nullptr;   // the lines of its current item
    data::Dataset *wwQueryPluCode = nullptr;   // the item master, only the user's items where restrictedItems
    data::Dataset *wwQueryTmp = nullptr;       // the sums per item
    data::Dataset *wwQueryPluPrice = nullptr;  // adjustment: the chosen level's prices
    data::Dataset *extraList = nullptr;        // the extra range's codes; nullptr without one
    bool restrictedItems = false;
    QStringList priceLevels;  // where the journal has price levels
    // The chosen level's price by link id, read by Extract: the lines' Price and PriceTotal.
    QHash<QString, double> prices;

private:
    session::DataModule m_journalData;  // freed before the lookup module's connections
};

}  // namespace framework::bysku
