// The analysis report dialogs' configuration of the report-dialog base.

#include "framework/analysis/AnalysisReport.h"

#include "framework/dlg_Report.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"

namespace framework::analysis {

// Builds an analysis report dialog from a table row and the data its filter supplies. Form,
// report, pipeline and handler names are derived from the row, analysisReportConfig packs them
// with the data into the base's configuration, and createAnalysisReport passes that to the dialog.
// Datasets travel as pointers, while pictures and callbacks are copied into the configuration.
QString reportFormName(const AnalysisReportRow &row) { return QStringLiteral("dlg") + row.shortName; }
namespace {
const QString &reportShort(const AnalysisReportRow &row)
{
    return row.reportShortName.isEmpty() ? row.shortName : row.reportShortName;
}
}  // namespace

QString reportName(const AnalysisReportRow &row) { return QStringLiteral("ppR") + reportShort(row); }
QString reportPipelineName(const AnalysisReportRow &row) { return QStringLiteral("ppDB") + reportShort(row); }
QString reportTemplateBase(const AnalysisReportRow &row)
{
    return row.templateBase.isEmpty() ? row.docName : row.templateBase;
}

void applyPictures(report::Report &r, const QHash<QString, Picture> &pictures)
{
    // Upper-casing the keys here and the field names below makes the match independent of case.
    // Keys that differ only in case collapse into one entry.
    QHash<QString, Picture> upper;
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        upper.insert(it.key().toUpper(), it.value());
    for (report::Component *c : r.layout().allComponents())
        if (auto *data = dynamic_cast<report::DataComponent *>(c); data && upper.contains(data->field.toUpper()))
            data->displayFormat = pictureFormat(upper.value(data->field.toUpper()));
}

ReportDialogConfig analysisReportConfig(const AnalysisReportRow &row, const AnalysisReportData &data)
{
    ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = row.docName;
    c.documentPrefix = row.documentPrefix;
    c.templateBaseName = reportTemplateBase(row);
    c.templateFolder = row.folder;
    ReportComponentConfig rc;
    rc.name = reportName(row);
    rc.pipelines << PipelineBinding{reportPipelineName(row), data.dataset} << data.morePipelines;
    // The handler name extends the report name, for example ppRStkOrdBPreviewFormCreate.
    rc.previewHandler = rc.name + QStringLiteral("PreviewFormCreate");
    c.reports.push_back(rc);
    c.calcHandlers = data.calcHandlers;
    c.filterCriteria = data.criteria;
    // Pictures come first so that the family's own function can still change a format they set.
    // That function is optional, and calling an empty std::function would throw.
    c.customise = [pictures = data.pictures, customise = data.customise](report::Report &r) {
        applyPictures(r, pictures);
        if (customise)
            customise(r);
    };
    return c;
}

QDialog *createAnalysisReport(const AnalysisReportRow &row, const AnalysisReportData &data)
{
    auto *dlg = new TdlgReport(analysisReportConfig(row, data));
    dlg->setObjectName(reportFormName(row));
    return dlg;
}

}  // namespace framework::analysis
