#pragma once

// The stock transfer journal: transfers out with the receiving store and
// the store that processed them, and an average-cost range that narrows the
// item lines (not the documents).

#include "journals/dlg_JournalFilter.h"

namespace journals {

inline constexpr const char *TransferLineHead = "Select * From Stk_SLedger Where S_ID=:S_ID ";
inline constexpr const char *TransferLineTail = "Order By S_SeqNo";

// "AND (S_AvgCost >= 1.50) and (S_AvgCost <= 99.00)" with "Filter" ticked;
// empty otherwise.
QString averageCostTerm(bool filter, double from, double to);
// The line query: head, "\n\r", the average-cost term, "\n\r", tail.
QString transferLineSql(bool filter, double from, double to);

JournalDefinition transferJournal();

}  // namespace journals
