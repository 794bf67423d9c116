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
using framework::filter::Extraction;
using framework::filter::ReportInputs;
using Captions = framework::filter::ReportCaptions;

namespace {

ArConnections connections(const QString &prefix, const char *app = "App")
{
    return {prefix + QStringLiteral("Sys"), prefix + QLatin1String(app), prefix + QStringLiteral("Stk")};
}

ArTables tablesOf(const TdlgARSalesFilter &f)
{
    return arTables(f.config().connections.stk, f.config().connections.app);
}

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
    if (profit) {
        data.pictures.insert(QStringLiteral("S_PROFIT"), Picture::Amt);
        data.pictures.insert(QStringLiteral("S_COSTTOTAL"), Picture::Cos);
        data.pictures.insert(QStringLiteral("S_PROFIT_PCT"), Picture::Rat);
    }
    data.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppMemoDateCalc"), captionOf(in, &Captions::dateRange)},
                         {QStringLiteral("ppMemoGroupCalc"), captionOf(in, &Captions::group)},
                         {QStringLiteral("ppMemoSortCalc"), captionOf(in, sort)},
                         {QStringLiteral("ppMemoSort2Calc"), captionOf(in, sort2)}};
    data.criteria = [in] { return in.criteria; };
    return framework::analysis::createAnalysisReport(row, data);
}

ArFilterConfig arConsoleFilter()
{
    ArFilterConfig c;
    c.formName = QStringLiteral("dlgARSalesConsoleFilter");
    c.caption = QLatin1String(ArConsoleTitle);
    c.connections = connections(QStringLiteral("CoARSalesConsoleFilter"));
    c.reportFormat = true;
    return c;
}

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
    c.sorts2 = {QStringLiteral("Customer"), QStringLiteral("Reference No."), QStringLiteral("Date")};
    c.customerRange = true;
    return c;
}

ArFilterConfig focFilter()
{
    ArFilterConfig c;
    c.formName = QStringLiteral("dlgDeliveryFocFilter");
    c.caption = QLatin1String(FocTitle);
    c.connections = connections(QStringLiteral("CoDeliveryFocFilter"), "Mas");
    c.sortLabel = QStringLiteral("Stock Sort By");
    c.sorts = {QStringLiteral("Sku Code"), QStringLiteral("Description"), QStringLiteral("Alu"), QStringLiteral("Barcode")};
    c.sort2Label = QStringLiteral("Ledger Sort By");
    c.sorts2 = {QStringLiteral("Reference No."), QStringLiteral("Date"), QStringLiteral("Store"), QStringLiteral("Customer")};
    c.missingGroupName = QStringLiteral("<Not Found>");
    c.dateSeparator = QStringLiteral(" TO ");
    return c;
}

}  // namespace

// --- AR Consolidate Sales Analysis -------------------------------------------

TdlgARSalesConsoleFilter::TdlgARSalesConsoleFilter(QWidget *parent) : TdlgARSalesFilter(arConsoleFilter(), parent) {}

Extraction TdlgARSalesConsoleFilter::extractAr(const ArChoices &c)
{
    if (summary())
        return {module().QueryRS, arSummarySql(c, tablesOf(*this)), {.sort = m_detailSort}};
    m_detailSort = c.sort == 1 ? QStringLiteral("Sort By : Description") : QStringLiteral("Sort By : PLU Code");
    return {module().QueryRD, arDetailSql(c, tablesOf(*this)), {.sort = m_detailSort}};
}

QDialog *TdlgARSalesConsoleFilter::createReport()
{
    const bool isSummary = summary();
    const AnalysisReportRow row =
        isSummary ? reportRow("ARSalesConsoleRS", "AR Consolidate Sales Analysis Report", "AR Consolidate Sales Analysis Report")
                  : reportRow("ARSalesConsoleRD", "AR Consolidate Sales Analysis Report by Sku",
                              "AR Consolidate Sales Analysis Report-PLU");
    return arReport(inputs(), row, isSummary ? module().QueryRS : module().QueryRD, &Captions::sort, &Captions::status, false);
}

// --- AR Sales Analysis By SKU -------------------------------------------------

TdlgARSalesPLUFilter::TdlgARSalesPLUFilter(QWidget *parent) : TdlgARSalesFilter(arPluFilter(), parent) {}

Extraction TdlgARSalesPLUFilter::extractAr(const ArChoices &c)
{
    // The sales-order references the rows look up, read once per extraction
    // on workers of their own while the lines are extracted.
    for (data::Dataset *d : {module().QueryLedgerDD, module().QueryLedgerD0}) {
        d->close();
        d->openAhead();
    }
    return {module().QuerySalesPLU, arPluSql(c, tablesOf(*this)),
            {.sort = QStringLiteral("Sort By :-"), .group = QStringLiteral("Group By : PLU Code")}};
}

QDialog *TdlgARSalesPLUFilter::createReport()
{
    return arReport(inputs(), reportRow("ARSalesPLU", "AR Sales Analysis Report by Sku", "AR Sales Analysis Report-PLU"),
                    module().QuerySalesPLU, &Captions::sort, &Captions::status, false);
}

// --- AR Sales Analysis Summary By SKU ----------------------------------------

TdlgARSalesSumPLUFilter::TdlgARSalesSumPLUFilter(QWidget *parent) : TdlgARSalesFilter(arSumPluFilter(), parent) {}

Extraction TdlgARSalesSumPLUFilter::extractAr(const ArChoices &c)
{
    if (summary())
        return {module().QueryRS, arSummarySql(c, tablesOf(*this)), {.sort = m_detailSort}};
    static const char *sorts[] = {"Sort By : Customer", "Sort By : Reference No.", "Sort By : Date"};
    m_detailSort = QLatin1String(sorts[qBound(0, c.sort2, 2)]);
    return {module().QueryRD, arDetailSql(c, tablesOf(*this), true),
            {.sort = m_detailSort,
             .stockSort = c.sort == 1 ? QStringLiteral("PLU Sort By : Description") : QStringLiteral("PLU Sort By : PLU Code")}};
}

QDialog *TdlgARSalesSumPLUFilter::createReport()
{
    const bool isSummary = summary();
    const AnalysisReportRow row =
        isSummary ? reportRow("ARSalesSumPLUDS", "AR Sales Analysis Summary Report", "AR Sales Analysis Summary Report")
                  : reportRow("ARSalesSumPLURD", "AR Sales Analysis Summary Report by Sku",
                              "AR Sales Analysis Summary Report-PLU");
    return arReport(inputs(), row, isSummary ? module().QueryRS : module().QueryRD, &Captions::stockSort, &Captions::sort, true);
}

// --- Sales/Delivery Report By Foc SKU ------------------------------------------

TdlgDeliveryFocFilter::TdlgDeliveryFocFilter(QWidget *parent) : TdlgARSalesFilter(focFilter(), parent) {}

Extraction TdlgDeliveryFocFilter::extractAr(const ArChoices &c)
{
    static const char *ledger[] = {"Ledger Sort By : Reference No.", "Ledger Sort By : Date", "Ledger Sort By : Store",
                                   "Ledger Sort By : Customer"};
    static const char *stock[] = {"Stock Sort By : PLU Code", "Stock Sort By : Description", "Stock Sort By : ALU Code",
                                  "Stock Sort By : Barcode"};
    return {module().QueryFocPLU, focSql(c, tablesOf(*this)),
            {.sort = QLatin1String(ledger[qBound(0, c.sort2, 3)]), .stockSort = QLatin1String(stock[qBound(0, c.sort, 3)])}};
}

QDialog *TdlgDeliveryFocFilter::createReport()
{
    const AnalysisReportRow row = reportRow("DeliveryFoc", "Delivery By Foc Sku", "Delivery By Foc PLU");
    return arReport(inputs(), row, module().QueryFocPLU, &Captions::sort, &Captions::stockSort, false);
}

}  // namespace sales
