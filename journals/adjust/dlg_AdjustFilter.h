#pragma once

// The stock adjustment journal: its filter (dlgAdjustFilter) with the
// sub-document choice and the per-document sums, and its three report
// dialogs whose item lines show quantity or cost columns by the document's
// sub-document. Also the ranges and sorts of the stock documents' journals
// (adjustment, production, stock take).

#include "journals/JournalReport.h"
#include "journals/dlg_JournalFilter.h"

namespace journals {

// Document date, reference number and preparer; the preparer is the person
// range of a link-restricted user.
QList<RangeDefinition> stockDocumentRanges();
int stockDocumentPersonRange();
// "Store", "Document Date", "Reference No.", "Prepare By".
QList<SortDefinition> stockDocumentSorts();

// "All" none, "Quantity" "and S_Sub_Document = 'AQ'", "Avg Cost" "… 'AC'".
QString adjustSubDocumentSuffix(int item);

JournalDefinition adjustJournal();
enum class AdjustReport { Headers, Lines, Serials };
JournalReportDefinition adjustReport(AdjustReport kind);

// Which of the switched line columns and heads show for a document's
// sub-document: quantity and unit for "AQ", average cost and the cost
// adjusted to for "AC", none otherwise.
struct AdjustColumns {
    bool quantity = false;  // ppDBText16, ppDBText21; heads ppLabel30, ppLabel31
    bool cost = false;      // ppDBText2, ppDBText5; heads ppLabel6, ppLabel7
};
AdjustColumns adjustColumns(const QString &subDocument);

}  // namespace journals
