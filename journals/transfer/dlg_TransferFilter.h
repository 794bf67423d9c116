#pragma once

// The stock transfer journal: transfers out with the receiving store and
// the store that processed them, and an average-cost range that narrows the
// item lines (not the documents).

#include "journals/dlg_JournalFilter.h"

namespace journals {

// The lines of a document in their order. Read for every listed document
// at once, ordered by the document first, the server walks its key in that
// order instead of sorting the lines.
inline constexpr const char *TransferLineSql = "Select * From Stk_SLedger Where S_ID=:S_ID Order By S_ID, S_SeqNo";

// The lines' client filter: "(S_AvgCost >= 1.50) and (S_AvgCost <= 99.00)"
// with "Filter" ticked; empty otherwise. The lines are read whole, so that
// the documents' line counts and sums come from them.
QString averageCostFilter(bool filter, double from, double to);
// Whether the choices list every transfer (all stores, no range): the lines
// of the listed documents are then exactly those of the document code.
bool listsEveryTransfer(const JournalChoices &choices);

JournalDefinition transferJournal();

}  // namespace journals
