#pragma once

// The stock-take adjustment journal: the adjustment journal's filter fixed
// to the stock-take sub-document, with the price level that values the
// counted quantities, and its three report dialogs.

#include "journals/adjust/dlg_AdjustFilter.h"

namespace data {
class Dataset;
}

namespace journals {

inline constexpr const char *PriceLevelSql = "SELECT * FROM MAS_PRICELEVEL ORDER BY M_CODE";

// "M_LEVEL=" and the level quoted: the filter of tblPrice for a level.
QString priceLevelFilter(const QString &level);
// Narrows the module's unit prices (RSP of the lines) to one level.
void applyPriceLevel(data::Dataset &prices, const QString &level);

JournalDefinition adjustStockTakeJournal();
JournalReportDefinition adjustStockTakeReport(AdjustReport kind);

}  // namespace journals
