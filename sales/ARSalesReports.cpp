// The AR sales filters and the free-of-charge filter: their queries, captions
// and report dialogs.

#include "sales/ARSalesReports.h"

#include "session/ReportCatalogue.h"
#include "framework/analysis/AnalysisReport.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"

namespace sales {

using framework::Picture;
using framework::TemplateFolder;
using framework::analysis::AnalysisReportData;
using framework::analysis::AnalysisReportRow;
using framework::filter::ExtractChoices;
using framework::filter::Extraction;
using framework::filter::ExtractionOf;
using framework::filter::ReportInputs;
using Captions = framework::filter::ReportCaptions;

namespace {

// Puts together four AR report filters from a configuration, a query and a report dialog each. A
// filter's constructor hands its configuration and report function to FamilyFilter; extractChoices
// then pairs a dataset of the module with its SQL and captions, and the report function prints
// from a dataset of that same module. Where there is a summary and a detail format, both steps
// pick the dataset by the summary flag, so a change to one must be made in the other.
ArConnections connections(const QString &prefix, const char *app = "App")
{
    // The prefix "CoDeliveryFocFilter" with "Mas" gives CoDeliveryFocFilterSys,
    // CoDeliveryFocFilterMas and CoDeliveryFocFilterStk.
    return {prefix + QStringLiteral("Sys"), prefix + QLatin1String(app), prefix + QStringLiteral("Stk")};
}

// The reports here share one report short name and the Journal folder, so a caller gives just the
// three texts that tell them apart.
AnalysisReportRow reportRow(const char *shortName, const char *doc, const char *base)
{
    AnalysisReportRow row;
    row.shortName = QLatin1String(shortName);
    row.reportShortName = QStringLiteral("DeliveryPLUB");
    row.docName = QLatin1String(doc);
    row.templateBase = QLatin1String(base);
    row.folder = TemplateFolder::Journal;
    return row;
}

// The pictures and the five memos every AR report prints; `sort` and `sort2`
// name the captions of its two sort memos.
QDialog *arReport(const ReportInputs &in, const AnalysisReportRow &row, data::Dataset *dataset, QString Captions::*sort,
                  QString Captions::*sort2, bool profit)
{
    AnalysisReportData data;
    data.dataset = dataset;
    data.pictures.insert(QStringLiteral("S_QTY"), Picture::Qty);
    data.pictures.insert(QStringLiteral("S_TOTAL"), Picture::Amt);
    // Set for the SKU summary report alone; the others register no pictures for the profit fields.
    if (profit) {
        data.pictures.insert(QStringLiteral("S_PROFIT"), Picture::Amt);
        data.pictures.insert(QStringLiteral("S_COSTTOTAL"), Picture::Cos);
        data.pictures.insert(QStringLiteral("S_PROFIT_PCT"), Picture::Rat);
    }
    // The handlers are keyed by memo name and may run after this function has returned, so the
    // lambda holds its own copy of `in` instead of the reference. The two sort memos take
    // whichever captions the caller's member pointers name, which lets reports differ in them
    // without a handler of their own.
    data.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppMemoDateCalc"), captionOf(in, &Captions::dateRange)},
                         {QStringLiteral("ppMemoGroupCalc"), captionOf(in, &Captions::group)},
                         {QStringLiteral("ppMemoSortCalc"), captionOf(in, sort)},
                         {QStringLiteral("ppMemoSort2Calc"), captionOf(in, sort2)}};
    data.criteria = [in] { return in.criteria; };
    return framework::analysis::createAnalysisReport(row, data);
}

// Serves both as a template argument of arShape and as a call in the constructor for the
// connections, so it takes no arguments and must give the same result each time. The same holds
// for the three configurations below.
ArFilterConfig arConsoleFilter()
{
    ArFilterConfig c;
    c.formName = QStringLiteral("dlgARSalesConsoleFilter");
    c.caption = QLatin1String(ArConsoleTitle);
    c.connections = connections(QStringLiteral("CoARSalesConsoleFilter"));
    c.reportFormat = true;
    return c;
}

// Grouping and sorting are switched off here, which is why the extraction of this filter uses
// fixed sort and group captions and its report function ignores the choices.
ArFilterConfig arPluFilter()
{
    ArFilterConfig c;
    c.formName = QStringLiteral("dlgARSalesPLUFilter");
    c.caption = QStringLiteral("AR Sales Analsysis by SKU");
    c.connections = connections(QStringLiteral("CoARSalesPLUFilter"));
    c.groupingAndSort = false;
    c.customerRange = true;
    c.queryMemo = true;
    c.skuCodeTicked = true;
    return c;
}

ArFilterConfig arSumPluFilter()
{
    ArFilterConfig c;
    c.formName = QStringLiteral("dlgARSalesSumPLUFilter");
    c.caption = QStringLiteral("AR Sales Analysis Summary by SKU");
    c.connections = connections(QStringLiteral("CoARSalesSumPLUFilter"));
    c.reportFormat = true;
    c.sortLabel = QStringLiteral("Sku Sort By");
    c.sort2Label = QStringLiteral("Sort By");
    // The position in this list is what arrives as sort2: 0 is Customer, 1 Reference No. and 2
    // Date. The caption array in this filter's extractChoices follows the same order, so the two
    // must be changed together.
    c.sorts2 = {QStringLiteral("Customer"), QStringLiteral("Reference No."), QStringLiteral("Date")};
    c.customerRange = true;
    return c;
}

ArFilterConfig focFilter()
{
    ArFilterConfig c;
    c.formName = QStringLiteral("dlgDeliveryFocFilter");
    c.caption = QLatin1String(FocTitle);
    // The one filter whose second connection ends in "Mas" instead of the default "App".
    c.connections = connections(QStringLiteral("CoDeliveryFocFilter"), "Mas");
    c.sortLabel = QStringLiteral("Stock Sort By");
    // Both sort lists are matched by position with the `stock` and `ledger` arrays in
    // extractChoices. The wording differs there, for instance "Alu" against "ALU Code", but the
    // order must agree.
    c.sorts = {QStringLiteral("Sku Code"), QStringLiteral("Description"), QStringLiteral("Alu"), QStringLiteral("Barcode")};
    c.sort2Label = QStringLiteral("Ledger Sort By");
    c.sorts2 = {QStringLiteral("Reference No."), QStringLiteral("Date"), QStringLiteral("Store"), QStringLiteral("Customer")};
    c.missingGroupName = QStringLiteral("<Not Found>");
    c.dateSeparator = QStringLiteral(" TO ");
    return c;
}

QDialog *consoleReport(TdmARSalesFilter &m, const ArChoices &c, const ReportInputs &in)
{
    const AnalysisReportRow row = c.summary
                                      ? reportRow("ARSalesConsoleRS", "AR Consolidate Sales Analysis Report",
                                                  "AR Consolidate Sales Analysis Report")
                                      : reportRow("ARSalesConsoleRD", "AR Consolidate Sales Analysis Report by Sku",
                                                  "AR Consolidate Sales Analysis Report-PLU");
    // The dataset must be the one extractChoices filled for the same format: QueryRS for a
    // summary, QueryRD for the detail. The second sort memo shows the status caption, as this
    // report has a single sort.
    return arReport(in, row, c.summary ? m.QueryRS : m.QueryRD, &Captions::sort, &Captions::status, false);
}

QDialog *pluReport(TdmARSalesFilter &m, const ArChoices &, const ReportInputs &in)
{
    return arReport(in, reportRow("ARSalesPLU", "AR Sales Analysis Report by Sku", "AR Sales Analysis Report-PLU"),
                    m.QuerySalesPLU, &Captions::sort, &Captions::status, false);
}

QDialog *sumPluReport(TdmARSalesFilter &m, const ArChoices &c, const ReportInputs &in)
{
    const AnalysisReportRow row =
        c.summary ? reportRow("ARSalesSumPLUDS", "AR Sales Analysis Summary Report", "AR Sales Analysis Summary Report")
                  : reportRow("ARSalesSumPLURD", "AR Sales Analysis Summary Report by Sku",
                              "AR Sales Analysis Summary Report-PLU");
    // The SKU sort goes to the first sort memo and the sort within it to the second, the reverse
    // of the free-of-charge report. The closing `true` adds the profit pictures.
    return arReport(in, row, c.summary ? m.QueryRS : m.QueryRD, &Captions::stockSort, &Captions::sort, true);
}

QDialog *focReport(TdmARSalesFilter &m, const ArChoices &, const ReportInputs &in)
{
    const AnalysisReportRow row = reportRow("DeliveryFoc", "Delivery By Foc Sku", "Delivery By Foc PLU");
    // The `sort` caption holds the ledger sort here, so that one is printed first and the stock
    // sort second.
    return arReport(in, row, m.QueryFocPLU, &Captions::sort, &Captions::stockSort, false);
}

}  // namespace

// --- AR Consolidate Sales Analysis -------------------------------------------

TdlgARSalesConsoleFilter::TdlgARSalesConsoleFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmARSalesFilter>(arConsoleFilter().connections), consoleReport,
                   arShape<arConsoleFilter>, parent)
{
}

ExtractionOf<ArChoices> TdlgARSalesConsoleFilter::extractChoices(const ExtractChoices &base)
{
    const ArChoices c = extractionChoices(base);
    // A summary sets no sort text of its own but passes on the one from the last detail
    // extraction, which is empty when there has been none.
    if (c.summary)
        return {withArCaptions(c, {module().QueryRS, arSummarySql(c, tables()), {.sort = m_detailSort}}), c};
    // Sort 1 is Description, and any other value is captioned as PLU Code.
    m_detailSort = c.sort == 1 ? QStringLiteral("Sort By : Description") : QStringLiteral("Sort By : PLU Code");
    return {withArCaptions(c, {module().QueryRD, arDetailSql(c, tables()), {.sort = m_detailSort}}), c};
}

// --- AR Sales Analysis By SKU -------------------------------------------------

TdlgARSalesPLUFilter::TdlgARSalesPLUFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmARSalesFilter>(arPluFilter().connections), pluReport, arShape<arPluFilter>,
                   parent)
{
}

ExtractionOf<ArChoices> TdlgARSalesPLUFilter::extractChoices(const ExtractChoices &base)
{
    const ArChoices c = extractionChoices(base);
    // The sales-order references the rows look up, read once per extraction
    // on workers of their own while the lines are extracted.
    for (data::Dataset *d : {module().QueryLedgerDD, module().QueryLedgerD0}) {
        // Closed first, so that a repeated extraction reads the references again instead of
        // keeping the rows of the previous one.
        d->close();
        d->openAhead();
    }
    // The captions are constants because this filter offers no choice of sort or grouping.
    return {withArCaptions(c, {module().QuerySalesPLU, arPluSql(c, tables()),
                               {.sort = QStringLiteral("Sort By :-"), .group = QStringLiteral("Group By : PLU Code")}}),
            c};
}

// --- AR Sales Analysis Summary By SKU ----------------------------------------

TdlgARSalesSumPLUFilter::TdlgARSalesSumPLUFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmARSalesFilter>(arSumPluFilter().connections), sumPluReport,
                   arShape<arSumPluFilter>, parent)
{
}

ExtractionOf<ArChoices> TdlgARSalesSumPLUFilter::extractChoices(const ExtractChoices &base)
{
    const ArChoices c = extractionChoices(base);
    // As in the console filter, the summary carries the caption of the last detail extraction, so
    // this return must stay ahead of the assignment to m_detailSort.
    if (c.summary)
        return {withArCaptions(c, {module().QueryRS, arSummarySql(c, tables()), {.sort = m_detailSort}}), c};
    static const char *sorts[] = {"Sort By : Customer", "Sort By : Reference No.", "Sort By : Date"};
    // The clamp keeps the index inside the array: -1 becomes 0, Customer, and 5 becomes 2, Date.
    m_detailSort = QLatin1String(sorts[qBound(0, c.sort2, 2)]);
    // Shares arDetailSql with the console filter, which leaves the third argument at its default.
    // The SKU sort travels separately in stockSort, since this report prints two sorts.
    return {withArCaptions(c, {module().QueryRD, arDetailSql(c, tables(), true),
                               {.sort = m_detailSort,
                                .stockSort = c.sort == 1 ? QStringLiteral("PLU Sort By : Description")
                                                         : QStringLiteral("PLU Sort By : PLU Code")}}),
            c};
}

// --- Sales/Delivery Report By Foc SKU ------------------------------------------

TdlgDeliveryFocFilter::TdlgDeliveryFocFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmARSalesFilter>(focFilter().connections), focReport, arShape<focFilter>,
                   parent)
{
}

ExtractionOf<ArChoices> TdlgDeliveryFocFilter::extractChoices(const ExtractChoices &base)
{
    const ArChoices c = extractionChoices(base);
    static const char *ledger[] = {"Ledger Sort By : Reference No.", "Ledger Sort By : Date", "Ledger Sort By : Store",
                                   "Ledger Sort By : Customer"};
    static const char *stock[] = {"Stock Sort By : PLU Code", "Stock Sort By : Description", "Stock Sort By : ALU Code",
                                  "Stock Sort By : Barcode"};
    // The names cross over: sort2 fills the `sort` caption and sort fills `stockSort`. With sort2
    // = 1 and sort = 3 the report gets "Ledger Sort By : Date" and "Stock Sort By : Barcode".
    // focReport relies on this pairing, and both indexes are clamped to the four entries.
    return {withArCaptions(c, {module().QueryFocPLU, focSql(c, tables()),
                               {.sort = QLatin1String(ledger[qBound(0, c.sort2, 3)]),
                                .stockSort = QLatin1String(stock[qBound(0, c.sort, 3)])}}),
            c};
}

}  // namespace sales
