#pragma once

// The purchase order journal: the definitions of its filter
// (dlgPurchaseFilter) and its two report dialogs, in the normal and the
// outstanding modes; its figures are costs.

#include "journals/JournalReport.h"
#include "journals/dlg_JournalFilter.h"

namespace journals {

JournalDefinition purchaseJournal();
JournalReportDefinition purchaseReport();         // without item details
JournalReportDefinition purchaseDetailsReport();  // with item details

}  // namespace journals
