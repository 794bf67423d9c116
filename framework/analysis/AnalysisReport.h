#pragma once

// The report dialogs of the analyses (stock and sales) as rows of a table
// over the report-dialog base: a row names the dialog's short name (from
// which its form, report, pipeline and preview handler names follow), its
// document and template; the family adds the datasets, the pictures by field
// and the captions its variables print.

#include "framework/ReportDialogConfig.h"

#include <QDialog>
#include <QHash>
#include <QString>

namespace framework::analysis {

struct AnalysisReportRow {
    QString shortName;     // "StkOrdB": form dlgStkOrdB, report ppRStkOrdB, pipeline ppDBStkOrdB
    QString docName;       // Report.ini section and the rgDocument item
    QString templateBase;  // empty: the document name
    TemplateFolder folder = TemplateFolder::Analysis;
    QString reportShortName;  // the report's and pipeline's, where they differ from the form's
    QString documentPrefix;   // before the document in rgDocument ("Sales/")
};

// What the dialog reads of its filter while it is open.
struct AnalysisReportData {
    data::Dataset *dataset = nullptr;    // the pipeline ppDB<short>'s data
    QHash<QString, Picture> pictures;    // field (any case) -> picture, on its texts and sums
    QList<TextBinding> calcHandlers;     // "ppVStoreFromCalc" -> the filter's store caption ...
    std::function<QString()> criteria;   // the criteria memo ppMemo1
    std::function<void(report::Report &)> customise;
    QList<PipelineBinding> morePipelines;  // further pipelines of the template (a subreport's detail, a totals row)
};

QString reportFormName(const AnalysisReportRow &row);    // "dlgStkOrdB"
QString reportName(const AnalysisReportRow &row);        // "ppRStkOrdB"
QString reportPipelineName(const AnalysisReportRow &row);  // "ppDBStkOrdB"
QString reportTemplateBase(const AnalysisReportRow &row);

// The base's configuration: caption "Reporting", the one report with its
// pipeline and preview handler, the pictures, variables and criteria.
ReportDialogConfig analysisReportConfig(const AnalysisReportRow &row, const AnalysisReportData &data);

// The configured dialog, without owner.
QDialog *createAnalysisReport(const AnalysisReportRow &row, const AnalysisReportData &data);

// Sets the picture of every data text and sum whose field is named in `pictures`.
void applyPictures(report::Report &report, const QHash<QString, Picture> &pictures);

}  // namespace framework::analysis
