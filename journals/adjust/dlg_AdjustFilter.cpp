// The stock adjustment journal as data: the sub-document appended to the
// document term, the sums query after the headers, the column switch.

#include "journals/adjust/dlg_AdjustFilter.h"

#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"

namespace journals {

namespace {

// Describes the stock adjustment journal as data and switches its columns while it prints.
// adjustJournal joins ranges, sorts, the sub-document choice and the three reports that
// adjustReport describes. In the two reports with item lines, band handlers look at the current
// header's sub-document and show the quantity columns for "AQ" or the cost columns for "AC".
void setVisible(report::Report &r, std::initializer_list<const char *> names, bool visible)
{
    for (const char *name : names)
        if (report::Component *c = r.component(QLatin1String(name)))
            c->visible = visible;
}

// Reads the record the header dataset stands on. Closed or empty headers count as an empty
// sub-document, which hides both groups.
AdjustColumns currentColumns(const TdmStockJournal &m)
{
    const data::Dataset &headers = *m.tblMLedger;
    return adjustColumns(headers.isOpen() && !headers.isEmpty()
                             ? headers.fieldByName(QStringLiteral("S_SUB_DOCUMENT")).asString()
                             : QString());
}

void switchHeads(report::Report &r, const TdmStockJournal &m)
{
    const AdjustColumns shown = currentColumns(m);
    // Both groups are set on each call, since visibility stays as the previous document left it:
    // an "AC" document after an "AQ" one has to hide quantity as well as show cost.
    setVisible(r, {"ppLabel30", "ppLabel31"}, shown.quantity);
    setVisible(r, {"ppLabel6", "ppLabel7"}, shown.cost);
}

void switchColumns(report::Report &r, const TdmStockJournal &m)
{
    const AdjustColumns shown = currentColumns(m);
    setVisible(r, {"ppDBText16", "ppDBText21"}, shown.quantity);
    setVisible(r, {"ppDBText2", "ppDBText5"}, shown.cost);
}

}  // namespace

QList<RangeDefinition> stockDocumentRanges()
{
    return {
        documentDateRange(),
        refNoRange(),
        prepareByRange(),
    };
}

// The index of prepareByRange in stockDocumentRanges, after date (0) and reference (1). Reordering
// those ranges means changing this number.
int stockDocumentPersonRange()
{
    return 2;
}

// orderByText uses the position in this list, so sort 3 orders by S_USER first.
QList<SortDefinition> stockDocumentSorts()
{
    return {
        {"Store", "Store", "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Document Date", "Document Date", "ORDER BY S_DATE,S_STORE_FROM,S_REFNO"},
        {"Reference No.", "Reference No", "ORDER BY S_REFNO,S_STORE_FROM,S_DATE"},
        {"Prepare By", "Prepare By", "ORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
    };
}

// Appended directly to the document term, so item 1 gives "(S_Document = 'A')and S_Sub_Document =
// 'AQ'"; the closing bracket separates the words. Item 0 and unknown items add nothing and keep
// all adjustments.
QString adjustSubDocumentSuffix(int item)
{
    switch (item) {
    case 1:
        return QStringLiteral("and S_Sub_Document = 'AQ'");
    case 2:
        return QStringLiteral("and S_Sub_Document = 'AC'");
    default:
        return {};
    }
}

// An exact, case-sensitive comparison with the same two codes adjustSubDocumentSuffix filters by.
// Any other value leaves both flags false.
AdjustColumns adjustColumns(const QString &subDocument)
{
    return {subDocument == u"AQ", subDocument == u"AC"};
}

JournalDefinition adjustJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgAdjustFilter");
    j.caption = QStringLiteral("Stock Adjustment Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'A')");
    j.ranges = stockDocumentRanges();
    j.sorts = stockDocumentSorts();
    const QString title = QStringLiteral("Stock Adjustment Journal");
    j.reportTypes = {
        {"1. " + title + " Without Sku Details",
         journalReport(adjustReport(AdjustReport::Headers), "dlgAdjustRpt"),
         {}},
        {"2. " + title + " With Sku Details", journalReport(adjustReport(AdjustReport::Lines), "dlgAdjustDRpt"), {}},
        {"3. " + title + " With Serial Number", journalReport(adjustReport(AdjustReport::Serials), "dlgAdjustSRpt"),
         serialNumberTypeAvailable},
    };
    // The order of the items is what adjustSubDocumentSuffix decodes: 0 all, 1 quantity, 2 average
    // cost. The key must equal the one read in documentSuffix below, because a missing key reads
    // as 0 and the filter would silently show everything.
    j.extraControls = {radioChoice("subDocument", "rgSubDoc", "Sub Document", {"All", "Quantity", "Avg Cost"})};
    j.documentSuffix = [](const JournalChoices &c) { return adjustSubDocumentSuffix(c.extras.value("subDocument").toInt()); };
    // Closing first lets the sums be fetched anew, rather than keeping the rows of an earlier run.
    j.afterOpen = [](TdmStockJournal &dm, const JournalChoices &) {
        dm.qrySumTotal->close();
        dm.qrySumTotal->open();
    };
    // With no status choice, journalSql leaves the status condition out whatever choices.status
    // holds.
    j.statusChoice = false;
    j.personRange = stockDocumentPersonRange();
    return j;
}

JournalReportDefinition adjustReport(AdjustReport kind)
{
    JournalReportDefinition d;
    // The headers report returns early: it has no item lines, so it needs neither cost fields nor
    // serials nor column switching.
    if (kind == AdjustReport::Headers) {
        d.docName = QStringLiteral("Stock Adjustment Journal Without Sku Details");
        d.templateBase = QStringLiteral("Stock Adjustment Journal Without PLU Details");
        d.journal = {"ppRAdjustML", {{"ppDBAdjustML", JournalData::Headers}, {"ppDBPipeline1", JournalData::Sums}}, {}, {}};
        return d;
    }
    // Both line reports share the pipelines, cost fields and column handler. Serials change only
    // the names, the flag and the band that switches the heads.
    const bool serials = kind == AdjustReport::Serials;
    d.docName = serials ? QStringLiteral("Stock Adjustment Journal With Serial Number")
                        : QStringLiteral("Stock Adjustment Journal With Sku Details");
    // The template name differs from the document name in saying "PLU" for "Sku"; only the serial
    // report uses one name for both. Changing the shown name must not change the template name
    // with it.
    d.templateBase = serials ? d.docName : QStringLiteral("Stock Adjustment Journal With PLU Details");
    d.journal = {"ppRAdjustSL", {{"ppDBAdjustML", JournalData::Headers}, {"ppDBAdjustSL", JournalData::Lines}}, {"S_QTY"}, {}};
    d.costFields = {"S_AVGCOST", "S_COST"};
    d.serialNumbers = serials;
    // The heads switch with the lines' title (with serials: the document's
    // band), the columns before each line.
    d.bandHandlers = {{serials ? "ppDetailBand1BeforePrint" : "ppTitleBand1BeforePrint", switchHeads},
                      {"ppDetailBand2BeforePrint", switchColumns}};
    return d;
}

}  // namespace journals
