#pragma once

// The sales order journal: the definitions of its filter (dlgSalesOrderFilter)
// and its two report dialogs, with the deposit and balance figures of a
// sales order.

#include "journals/JournalReport.h"
#include "journals/dlg_JournalFilter.h"

namespace data {
class Dataset;
}

namespace journals {

JournalDefinition salesOrderJournal();
JournalReportDefinition salesOrderReport();         // without item details
JournalReportDefinition salesOrderDetailsReport();  // with item details

// Net total less deposit of the current header, as a currency value (four
// decimal places); and the same over every header of the dataset.
QVariant documentBalance(const data::Dataset &headers);
QVariant grandBalance(const data::Dataset &headers);

}  // namespace journals
