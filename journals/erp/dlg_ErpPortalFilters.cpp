// The ERP portal's receiving and adjustment journals as data.

#include "journals/erp/dlg_ErpPortalFilters.h"

#include "journals/JournalReport.h"
#include "journals/receive/dlg_ReceiveFilter.h"

namespace journals {

namespace {

// Takes the definition by value and moves it into journalReport, so a temporary from named() or
// adjustReport() can be handed straight over. The last member of the entry stays empty.
ReportTypeDefinition portalReport(const QString &text, JournalReportDefinition definition, const QString &form)
{
    return {text, journalReport(std::move(definition), form), {}};
}

// Works on its own copy and overwrites both names, whatever the builder of the definition had put
// there; everything else passes through unchanged.
JournalReportDefinition named(JournalReportDefinition d, const QString &docName, const QString &templateBase)
{
    d.docName = docName;
    d.templateBase = templateBase;
    return d;
}

// The adjustments print their figures at cost: none without item details,
// the average and adjusted cost of each line with them.
JournalReportDefinition adjustReport(bool details)
{
    JournalReportDefinition d;
    // Binds the headers alone and returns early, so costFields stays unset for this layout.
    if (!details) {
        d.journal = {QStringLiteral("ppRAdjustML"), {{QStringLiteral("ppDBAdjustML"), JournalData::Headers}}, {}, {}};
        return named(d, "Stock Adjustment Journal Without Sku Details (ERP Portal)",
                     "Stock Adjustment Journal Without PLU Details ERP");
    }
    d.journal = {QStringLiteral("ppRAdjustSL"),
                 {{QStringLiteral("ppDBAdjustML"), JournalData::Headers},
                  {QStringLiteral("ppDBAdjustSL"), JournalData::Lines}},
                 {QStringLiteral("S_QTY")},
                 {}};
    // Set only in the layout that binds the lines, since these costs are printed per line.
    d.costFields = {QStringLiteral("S_AVGCOST"), QStringLiteral("S_COST")};
    return named(d, "Stock Adjustment Journal With Sku Details (ERP Portal)",
                 "Stock Adjustment Journal With PLU Details ERP");
}

}  // namespace

JournalDefinition receiveJournalErp()
{
    const QString title = QStringLiteral("Stock Receiving Journal");
    JournalDefinition j;
    j.formName = QStringLiteral("dlgReceiveFilterERP");
    j.caption = QStringLiteral("Stock Receipt Filter | ERP Portal");
    j.documentTerm = QStringLiteral("(S_Document = 'R')");
    // Naming tables here makes documentTables build a separate header and line pair on first use.
    // Left empty, the names would select tblMLedger and tmpPluLinkID.
    j.headerTable = QStringLiteral("AP_SRC");
    j.lineTable = QStringLiteral("AP_SRC_DETAIL");
    // "Order By" is the label of the person who ordered, not the SQL clause. The ranges and the
    // sorts get the same label so the two agree on screen.
    j.ranges = supplierDocumentRanges("Order By", "Order By      : ");
    j.sorts = supplierDocumentSorts("Order By");
    // The saved layouts of the journal without item details have always been
    // kept under this section name, spelling and all.
    j.reportTypes = {
        portalReport("1. Stock Receiving Journal Without Sku Details",
                     named(documentJournalReport(title, "Receive", ItemDetails::None, Figures::Cost),
                           "Stock Receiving Journal Without Sku Details (ERP Potal)",
                           "Stock Receiving Journal Without PLU Details ERP"),
                     "dlgReceiveErpRpt"),
        portalReport("2. Stock Receiving Journal With Sku Details",
                     named(documentJournalReport(title, "Receive", ItemDetails::Lines, Figures::Cost),
                           "Stock Receiving Journal With Sku Details (ERP Portal)",
                           "Stock Receiving Journal With PLU Details ERP"),
                     "dlgReceiveErpDRpt"),
    };
    // This and supplierRange are zero-based positions in j.ranges, so they rely on
    // supplierDocumentRanges returning the supplier third and the orderer fourth. A change of
    // order there must be matched here.
    j.personRange = 3;    // order by
    j.supplierRange = 2;  // supplier
    return j;
}

JournalDefinition adjustJournalErp()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgAdjustFilterERP");
    j.caption = QStringLiteral("Stock Adjustment Filter | ERP Portal");
    j.documentTerm = QStringLiteral("(S_Document = 'A')");
    j.headerTable = QStringLiteral("STK_ADJ");
    j.lineTable = QStringLiteral("STK_ADJ_DETAIL");
    // The order matters, because personRange below points into this list by position.
    j.ranges = {documentDateRange(),
                refNoRange(), prepareByRange()};
    // Each clause goes on to the remaining keys of store, date and reference number, which settles
    // ties: two adjustments of one store on the same day come out by S_REFNO.
    j.sorts = {
        {"Store", "Store", "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Document Date", "Document Date", "ORDER BY S_DATE,S_STORE_FROM,S_REFNO"},
        {"Reference No.", "Reference No", "ORDER BY S_REFNO,S_STORE_FROM,S_DATE"},
        {"Prepare By", "Prepare By", "ORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
    };
    j.reportTypes = {
        portalReport("1. Stock Adjustment Journal Without Sku Details", adjustReport(false), "dlgAdjustErpRpt"),
        portalReport("2. Stock Adjustment Journal With Sku Details", adjustReport(true), "dlgAdjustErpDRpt"),
    };
    // Counted from zero: date is 0, reference number 1, prepare by 2. Inserting a range before the
    // last one means raising this.
    j.personRange = 2;  // prepare by
    return j;
}

}  // namespace journals
