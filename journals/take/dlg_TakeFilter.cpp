// The stock take journal as data.

#include "journals/take/dlg_TakeFilter.h"

#include "journals/JournalReport.h"
#include "journals/adjust/dlg_AdjustFilter.h"

namespace journals {

// Builds the stock take journal from the ranges, sorts and report types that stock documents
// share, adding its own document code, form name and caption and switching the status choice off.
JournalDefinition takeJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgTakeFilter");
    j.caption = QStringLiteral("Stock Take Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'T')");
    j.ranges = stockDocumentRanges();
    j.sorts = stockDocumentSorts();
    j.reportTypes = documentReportTypes("Stock Take Journal", "Take", Figures::Cost);
    j.statusChoice = false;
    j.personRange = stockDocumentPersonRange();
    return j;
}

}  // namespace journals
