#pragma once

// The crosstab report dialogs of the multi-store filter (by brand, category,
// group, department, supplier) and of the attribute & size filter (the same
// and by attribute & size) as rows of one table over the report-dialog base:
// per dialog its four documents (plain, price, cost, price and cost) with
// their template base names, and per report its pipeline, the component
// names the dialog sets and the header variables' handlers.

#include "framework/filter/ReportInputs.h"
#include "stockbalance/crosstab/CrosstabSql.h"

#include <QDialog>
#include <QList>

namespace stockbalance {
class TdmStkBalFilter;
}

namespace stockbalance::crosstab {

struct CrossCalc {
    QString handler;
    enum What { Store, Period, Balance, PriceLevel, CostText } what;
};

struct CrossReportSpec {
    ValueKind kind;
    QString name;      // "ppRStkBalBStoreLinear"
    QString pipeline;  // "ppDBStkBalBStoreLinear"
    QString query;     // "qryBalMS"
    QString headingLabel;
    QString userLabel;
    QString criteriaMemo;
    QList<CrossCalc> calcs;
};

struct CrossDocument {
    ValueKind kind;
    QString docName;   // the Report.ini section ("... Price && Cost - Linear")
    QString baseName;  // the template base ("... Price & Cost - Linear")
};

struct CrossDialogSpec {
    Shape shape;
    CrossGrouping grouping;
    QString formName;  // "dlgStkBalBStore", "dlgStkBalBAS"
    QString title;     // the reports' heading
    QList<CrossReportSpec> reports;
    QList<CrossDocument> documents;
};

// The eleven dialogs: five multi-store, then six attribute & size.
const QList<CrossDialogSpec> &crossDialogs();
const CrossDialogSpec &crossDialogOf(Shape shape, CrossGrouping grouping);
const CrossDocument &crossDocumentOf(const CrossDialogSpec &dialog, ValueKind kind);
const CrossReportSpec &crossReportOf(const CrossDialogSpec &dialog, ValueKind kind);

// The report dialog of the extracted shape, grouping and value kind over
// the module's crosstab queries; no owner. A multi-store report that OK's
// ranges narrowed to one row says it needs two and makes none (nullptr).
QDialog *createCrosstabReport(TdmStkBalFilter &module, const CrossChoices &choices,
                              const framework::filter::ReportInputs &inputs);

}  // namespace stockbalance::crosstab
