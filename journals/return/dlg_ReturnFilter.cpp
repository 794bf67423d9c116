// The return outwards journal as data.

#include "journals/return/dlg_ReturnFilter.h"

#include "journals/JournalReport.h"
#include "journals/JournalSql.h"
#include "journals/receive/dlg_ReceiveFilter.h"

namespace journals {

JournalDefinition returnJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgReturnFilter");
    j.caption = QStringLiteral("Stock Return Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'E')");
    j.ranges = supplierDocumentRanges("Return By", "Return By     : ");
    j.sorts = supplierDocumentSorts("Return By");
    j.reportTypes = documentReportTypes("Return Outwards Journal", "Return", Figures::Cost);
    // The status, then the store, then the ranges; nothing after the WHERE text.
    j.statusInWhere = true;
    j.terms = {[](const JournalDefinition &, const JournalChoices &c) { return statusStoreTerm(c); },
               [](const JournalDefinition &d, const JournalChoices &c) { return rangeTerm(d, c); }};
    j.personRange = 3;    // return by
    j.supplierRange = 2;  // supplier
    return j;
}

}  // namespace journals
