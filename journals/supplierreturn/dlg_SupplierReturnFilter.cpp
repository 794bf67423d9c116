// The supplier return note journal as data.

#include "journals/supplierreturn/dlg_SupplierReturnFilter.h"

#include "journals/JournalReport.h"
#include "journals/JournalSql.h"
#include "journals/receive/dlg_ReceiveFilter.h"

namespace journals {

namespace {

// The return outwards layouts under the notes' own document and template names.
ReportTypeDefinition noteReport(const QString &text, ItemDetails details, const QString &docName,
                                const QString &templateBase, const QString &form)
{
    // Starts from the shared definition with cost figures and overwrites just the two names below;
    // whatever else documentJournalReport sets stays in force.
    JournalReportDefinition d = documentJournalReport("Supplier Return Note Journal", "Return", details, Figures::Cost);
    d.docName = docName;
    d.templateBase = templateBase;
    return {text, journalReport(std::move(d), form), {}};
}

}  // namespace

JournalDefinition supplierReturnJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgSupplierReturnFilter");
    j.caption = QStringLiteral("Supplier Return Note Journal - Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'N')");
    // The notes live in tables of their own, so both names are set here; the sales order and stock
    // take journals leave these members at their defaults.
    j.headerTable = QStringLiteral("AP_SRF");
    j.lineTable = QStringLiteral("AP_SRF_DETAIL");
    j.ranges = supplierDocumentRanges("Return By", "Return By     : ");
    j.sorts = supplierDocumentSorts("Return By");
    j.reportTypes = {
        noteReport("1. Supplier Return Note Journal Without Sku Details", ItemDetails::None,
                   "Supplier Return Note Journal Without Sku Details", "Supplier Return Journal Without Sku Details",
                   "dlgSupplierReturnRpt"),
        noteReport("2. Supplier Return Note Journal With Sku Details", ItemDetails::Lines,
                   "Supplier Return Note Journal With Sku Details", "Supplier Return Journal With Sku Details",
                   "dlgSupplierReturnDRpt"),
    };
    // One status-and-store term, then the ranges; nothing after the WHERE text.
    j.statusInWhere = true;
    // The list order is the order of the terms. The lambdas capture nothing and receive the
    // definition as an argument, so they hold no reference to the local j after it is returned.
    j.terms = {[](const JournalDefinition &, const JournalChoices &c) { return statusStoreTerm(c); },
               [](const JournalDefinition &d, const JournalChoices &c) { return rangeTerm(d, c); }};
    // Both numbers are zero-based positions in the list from supplierDocumentRanges(). If that
    // shared list gains a range or changes its order, they have to follow.
    j.personRange = 3;    // return by
    j.supplierRange = 2;  // supplier
    return j;
}

}  // namespace journals
