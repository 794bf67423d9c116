// The stock production journal as data.

#include "journals/produce/dlg_ProduceFilter.h"

#include "journals/JournalReport.h"
#include "journals/adjust/dlg_AdjustFilter.h"

namespace journals {

JournalDefinition produceJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgProduceFilter");
    j.caption = QStringLiteral("Stock Production Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'C')");
    j.ranges = stockDocumentRanges();
    j.sorts = stockDocumentSorts();
    // Without and with item details only, whatever the serial-number setting.
    j.reportTypes = documentReportTypes("Stock Production Journal", "Produce", Figures::Cost).mid(0, 2);
    j.statusChoice = false;
    j.personRange = stockDocumentPersonRange();
    return j;
}

}  // namespace journals
