#pragma once

// The ten reorder and alert report dialogs as rows of one table over the
// analysis report shape: per mode and grouping the short name, document,
// the field the report groups on with its description, and the level the
// detail prints (the reorder level or the minimum level).

#include "framework/analysis/AnalysisReport.h"
#include "framework/filter/ReportInputs.h"
#include "stockanalysis/StkOrdSql.h"

#include <QList>

namespace stockanalysis {

class TdmStkOrdFilter;

struct StkOrdReportRow {
    StkOrdMode mode;
    StkOrdGrouping grouping;
    framework::analysis::AnalysisReportRow dialog;  // TdlgStkOrdB ... TdlgStkAlertS
    QString groupField;  // "M_BRAND"
    QString groupDesc;   // "BrandDesc"
    QString levelField;  // "TotalOrdQty" or "TotalMinLevel"
    QString title;       // the layout's title, "Stock Reorder Report By Brand"
};

const QList<StkOrdReportRow> &stkOrdReports();
const StkOrdReportRow &stkOrdReportOf(StkOrdMode mode, StkOrdGrouping grouping);

// The report dialog of the extracted mode and grouping over the module's
// query of that grouping, with the captions and criteria; no owner.
QDialog *createStkOrdReport(TdmStkOrdFilter &module, const StkOrdChoices &choices,
                            const framework::filter::ReportInputs &inputs);

}  // namespace stockanalysis
