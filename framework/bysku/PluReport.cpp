// The report dialog of the reports by SKU as a configuration of the report-dialog base.

#include "framework/bysku/PluReport.h"

#include "framework/dlg_Report.h"
#include "framework/bysku/dlg_PluFilter.h"
#include "framework/filter/ReportInputs.h"
#include "platform/data/Dataset.h"

#include <QComboBox>

namespace framework::bysku {

QString pluDocName(const TdlgPluFilter &filter)
{
    return filter.journal().docPrefix + groupByItems().at(filter.groupBy());
}

framework::ReportDialogConfig pluReportConfig(TdlgPluFilter &filter)
{
    using framework::Picture;
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = pluDocName(filter);
    const PluJournal &j = filter.journal();
    c.templateBaseName = j.templatePrefix.isEmpty() ? c.docName : j.templatePrefix + groupByItems().at(filter.groupBy());
    c.templateFolder = framework::TemplateFolder::Journal;
    c.reports.push_back({QStringLiteral("ppReportSales"),
                         {{QStringLiteral("ppDBPipelineSales"), filter.wwTablePdoxtbl},
                          {QStringLiteral("ppDBPipelineLedger"), filter.wwTableSLedger}},
                         {{QStringLiteral("ppDBTextQty"), Picture::Qty},
                          {QStringLiteral("ppDBCalcQty"), Picture::Qty},
                          {QStringLiteral("ppDBCalcQtyTtl"), Picture::Qty},
                          {QStringLiteral("ppDBTextUnitCost"), Picture::Cos},
                          {QStringLiteral("ppDBTextTotalCost"), Picture::Cos},
                          {QStringLiteral("ppDBCalcTotalCost"), Picture::Cos},
                          {QStringLiteral("ppDBCalcTotalCostTtl"), Picture::Cos}},
                         {}});
    const framework::filter::ReportInputs in = filter.inputs();
    c.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.captions.store; }},
                      {QStringLiteral("ppMemoDateCalc"), [in] { return in.captions.date; }},
                      {QStringLiteral("ppMemoStatusCalc"), [in] { return in.captions.status; }}};
    return c;
}

QDialog *createPluReport(TdlgPluFilter &filter)
{
    filter.wwTableSLedger->close();
    filter.wwTableSLedger->open();
    auto *dialog = new framework::TdlgReport(pluReportConfig(filter));
    dialog->setObjectName(filter.journal().reportForm);
    return dialog;
}

}  // namespace framework::bysku
