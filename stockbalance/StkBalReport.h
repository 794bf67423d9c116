#pragma once

// The eight stock balance report dialogs as rows of one table over the
// report-dialog base: per dialog its documents and template base names, its
// reports with their pipelines and the component names the dialog sets, and
// the header captions its variables show.

#include "framework/ReportDialogConfig.h"
#include "framework/filter/ReportInputs.h"
#include "stockbalance/StkBalSql.h"

#include <QDialog>
#include <QList>

namespace stockbalance {

class TdmStkBalFilter;

enum class BalanceReportKind { Plain, Price, StockTake };

// One report of a dialog and the names its template keeps.
struct BalanceReportSpec {
    BalanceReportKind kind;
    QString name;           // "ppRStkBalB"
    QString pipeline;       // "ppDBStkBalB"
    QString query;          // the data module's dataset: "qryBal"
    QString headingLabel;   // company heading
    QString userLabel;
    QString criteriaMemo;
    QString serialMemo;     // empty for the stock take
    QString detailHandler;  // the detail band's BeforePrint (serial memo)
};

// A document of a dialog: when it applies, its name and its template base.
struct BalanceDocument {
    BalanceMode mode;
    bool price;           // ignored for the stock take
    bool serials;         // ignored for the stock take
    QString docName;
    QString baseName;
};

// A header variable of one report of the dialog and the handler that fills it.
struct BalanceCalc {
    QString handler;
    QString variable;
    enum What { Store, Period, Balance, Sort, PriceLevel, StkTakeStatus, CostBase } what;
    BalanceReportKind report;
};

struct BalanceDialogSpec {
    QString formName;    // "dlgStkBalB"
    QString word;        // "Brand"
    QString groupField;  // the field the reports group on
    QString groupDesc;   // its description field
    QList<BalanceReportSpec> reports;
    QList<BalanceDocument> documents;
    QList<BalanceCalc> calcs;
};

// The eight dialogs: B, C, G, D, S, Shelf, H, DS.
const QList<BalanceDialogSpec> &balanceDialogs();
// The dialog of a grouping in a mode ("Group By Shelf" has two).
const BalanceDialogSpec &balanceDialogOf(Grouping grouping, BalanceMode mode);
// The document of a dialog for the mode and options; nullptr when none applies.
const BalanceDocument *chooseDocument(const BalanceDialogSpec &dialog, BalanceMode mode, bool price, bool serials);
// The report Preview prints; nullptr when the dialog prints nothing in the mode.
const BalanceReportSpec *chooseReport(const BalanceDialogSpec &dialog, BalanceMode mode, bool price);

// The report dialog of the extracted grouping and options over the module's
// balance queries; no owner.
QDialog *createBalanceReport(TdmStkBalFilter &module, const BalanceChoices &choices,
                             const framework::filter::ReportInputs &inputs);

}  // namespace stockbalance
