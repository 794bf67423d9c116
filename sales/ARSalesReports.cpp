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
// are the captions of its two sort memos.
QDialog *arReport(TdlgARSalesFilter &f, const AnalysisReportRow &row, data::Dataset *dataset,
                  std::function<QString()> sort, std::function<QString()> sort2, bool profit)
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
    const TdlgARSalesFilter *filter = &f;
    data.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [filter] { return filter->chosenStores().caption; }},
                         {QStringLiteral("ppMemoDateCalc"), [filter] { return filter->DateRangeCaption; }},
                         {QStringLiteral("ppMemoGroupCalc"), [filter] { return filter->GroupCaption; }},
                         {QStringLiteral("ppMemoSortCalc"), std::move(sort)},
                         {QStringLiteral("ppMemoSort2Calc"), std::move(sort2)}};
    data.criteria = [filter] { return filter->FilterCriteria; };
    return framework::analysis::createAnalysisReport(row, data);
}

// --- AR Consolidate Sales Analysis -------------------------------------------

Extraction extractConsole(TdlgARSalesFilter &f, const ArChoices &c)
{
    if (f.summary()) {
        f.SortCaption = f.DetailSortCaption;
        return {f.dm().QueryRS, arSummarySql(c, tablesOf(f))};
    }
    f.SortCaption = f.DetailSortCaption =
        c.sort == 1 ? QStringLiteral("Sort By : Description") : QStringLiteral("Sort By : PLU Code");
    return {f.dm().QueryRD, arDetailSql(c, tablesOf(f))};
}

QDialog *consoleReport(TdlgARSalesFilter &f)
{
    const TdlgARSalesFilter *filter = &f;
    const bool summary = f.summary();
    const AnalysisReportRow row =
        summary ? reportRow("ARSalesConsoleRS", "AR Consolidate Sales Analysis Report", "AR Consolidate Sales Analysis Report")
                : reportRow("ARSalesConsoleRD", "AR Consolidate Sales Analysis Report by Sku",
                            "AR Consolidate Sales Analysis Report-PLU");
    return arReport(f, row, summary ? f.dm().QueryRS : f.dm().QueryRD, [filter] { return filter->SortCaption; },
                    [filter] { return filter->StatusCaption; }, false);
}

// --- AR Sales Analysis By SKU -------------------------------------------------

Extraction extractPlu(TdlgARSalesFilter &f, const ArChoices &c)
{
    f.GroupCaption = QStringLiteral("Group By : PLU Code");
    f.SortCaption = QStringLiteral("Sort By :-");
    // The sales-order references the rows look up, read once per extraction.
    for (data::Dataset *d : {f.dm().QueryLedgerDD, f.dm().QueryLedgerD0}) {
        d->close();
        d->open();
    }
    return {f.dm().QuerySalesPLU, arPluSql(c, tablesOf(f))};
}

QDialog *pluReport(TdlgARSalesFilter &f)
{
    const TdlgARSalesFilter *filter = &f;
    return arReport(f, reportRow("ARSalesPLU", "AR Sales Analysis Report by Sku", "AR Sales Analysis Report-PLU"),
                    f.dm().QuerySalesPLU, [filter] { return filter->SortCaption; },
                    [filter] { return filter->StatusCaption; }, false);
}

// --- AR Sales Analysis Summary By SKU ----------------------------------------

Extraction extractSumPlu(TdlgARSalesFilter &f, const ArChoices &c)
{
    if (f.summary()) {
        f.SortCaption = f.DetailSortCaption;
        return {f.dm().QueryRS, arSummarySql(c, tablesOf(f))};
    }
    static const char *sorts[] = {"Sort By : Customer", "Sort By : Reference No.", "Sort By : Date"};
    f.StockSortCaption = c.sort == 1 ? QStringLiteral("PLU Sort By : Description") : QStringLiteral("PLU Sort By : PLU Code");
    f.SortCaption = f.DetailSortCaption = QLatin1String(sorts[qBound(0, c.sort2, 2)]);
    return {f.dm().QueryRD, arDetailSql(c, tablesOf(f), true)};
}

QDialog *sumPluReport(TdlgARSalesFilter &f)
{
    const TdlgARSalesFilter *filter = &f;
    const bool summary = f.summary();
    const AnalysisReportRow row =
        summary ? reportRow("ARSalesSumPLUDS", "AR Sales Analysis Summary Report", "AR Sales Analysis Summary Report")
                : reportRow("ARSalesSumPLURD", "AR Sales Analysis Summary Report by Sku",
                            "AR Sales Analysis Summary Report-PLU");
    return arReport(f, row, summary ? f.dm().QueryRS : f.dm().QueryRD, [filter] { return filter->StockSortCaption; },
                    [filter] { return filter->SortCaption; }, true);
}

// --- Sales/Delivery Report By Foc SKU ------------------------------------------

Extraction extractFoc(TdlgARSalesFilter &f, const ArChoices &c)
{
    static const char *ledger[] = {"Ledger Sort By : Reference No.", "Ledger Sort By : Date", "Ledger Sort By : Store",
                                   "Ledger Sort By : Customer"};
    static const char *stock[] = {"Stock Sort By : PLU Code", "Stock Sort By : Description", "Stock Sort By : ALU Code",
                                  "Stock Sort By : Barcode"};
    f.SortCaption = QLatin1String(ledger[qBound(0, c.sort2, 3)]);
    f.StockSortCaption = QLatin1String(stock[qBound(0, c.sort, 3)]);
    return {f.dm().QueryFocPLU, focSql(c, tablesOf(f))};
}

QDialog *focReport(TdlgARSalesFilter &f)
{
    const TdlgARSalesFilter *filter = &f;
    AnalysisReportRow row = reportRow("DeliveryFoc", "Delivery By Foc Sku", "Delivery By Foc PLU");
    return arReport(f, row, f.dm().QueryFocPLU, [filter] { return filter->SortCaption; },
                    [filter] { return filter->StockSortCaption; }, false);
}

}  // namespace

ArFilterConfig arConsoleFilter()
{
    ArFilterConfig c;
    c.formName = QStringLiteral("dlgARSalesConsoleFilter");
    c.caption = QLatin1String(ArConsoleTitle);
    c.connections = connections(QStringLiteral("CoARSalesConsoleFilter"));
    c.reportFormat = true;
    c.extract = extractConsole;
    c.createReport = consoleReport;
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
    c.extract = extractPlu;
    c.createReport = pluReport;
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
    c.extract = extractSumPlu;
    c.createReport = sumPluReport;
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
    c.extract = extractFoc;
    c.createReport = focReport;
    return c;
}

}  // namespace sales
