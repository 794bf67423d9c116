// The report dialog of the reports by SKU as a configuration of the report-dialog base.

#include "framework/bysku/PluReport.h"

#include "framework/bysku/dm_PluFilter.h"
#include "framework/dlg_Report.h"
#include "platform/data/Dataset.h"

namespace framework::bysku {

namespace {

// Turns a finished SKU extraction into a report dialog. The configuration pairs the report's two
// data pipelines with the module's work table and ledger lines, gives number pictures to quantity
// and cost fields, and fills the memo texts from the captions of the extraction. createPluReport
// reopens the ledger lines first, then hands the configuration to a new dialog that the caller has
// to own.
framework::ReportDialogConfig pluReportConfig(TdmPluFilter &m, const PluChoices &choices,
                                              const framework::filter::ReportInputs &in)
{
    using framework::Picture;
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    const PluJournal &j = m.journal;
    // The journal's prefix and the Group By text name the document and, unless it has its own prefix, the template.
    const QString group = groupByItems().at(choices.groupBy);
    // With docPrefix "Stock Receive By Sku - " and groupBy 0 the document is "Stock Receive By Sku
    // - Brand". The index is used unclamped here, so it must already lie in 0 to 4.
    c.docName = j.docPrefix + group;
    c.templateBaseName = j.templatePrefix.isEmpty() ? c.docName : j.templatePrefix + group;
    c.templateFolder = framework::TemplateFolder::Journal;
    c.reports.push_back({QStringLiteral("ppReportSales"),
                         {{QStringLiteral("ppDBPipelineSales"), m.wwTablePdoxtbl},
                          {QStringLiteral("ppDBPipelineLedger"), m.wwTableSLedger}},
                         {{QStringLiteral("ppDBTextQty"), Picture::Qty},
                          {QStringLiteral("ppDBCalcQty"), Picture::Qty},
                          {QStringLiteral("ppDBCalcQtyTtl"), Picture::Qty},
                          {QStringLiteral("ppDBTextUnitCost"), Picture::Cos},
                          {QStringLiteral("ppDBTextTotalCost"), Picture::Cos},
                          {QStringLiteral("ppDBCalcTotalCost"), Picture::Cos},
                          {QStringLiteral("ppDBCalcTotalCostTtl"), Picture::Cos}},
                         {}});
    // The handlers capture the inputs by value, because they can run long after the caller's
    // reference has gone.
    c.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.captions.store; }},
                      {QStringLiteral("ppMemoDateCalc"), [in] { return in.captions.date; }},
                      {QStringLiteral("ppMemoStatusCalc"), [in] { return in.captions.status; }}};
    return c;
}

}  // namespace

QDialog *createPluReport(TdmPluFilter &m, const PluChoices &choices, const framework::filter::ReportInputs &in)
{
    // Closing first makes the open run the SQL that the extraction set last.
    m.wwTableSLedger->close();
    m.wwTableSLedger->open();
    auto *dialog = new framework::TdlgReport(pluReportConfig(m, choices, in));
    dialog->setObjectName(m.journal.reportForm);
    return dialog;
}

}  // namespace framework::bysku
