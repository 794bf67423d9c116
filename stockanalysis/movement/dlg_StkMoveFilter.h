#pragma once

// "Stock Movement Report": per item, how the stock of a period moved
// (opening, deliveries, receivings, adjustments, returns, transfers, sales,
// package sales, production, billing, lost, closing balance), as quantities
// and values, with the unit price of a level, the average cost, mark-downs
// and the average selling price. Extract reads the item list, every item's
// sums of the period, the unit prices and the promotion totals at once; OK
// prints the report dialog of the grouping in the chosen view.

#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/movement/MoveSql.h"

class QCheckBox;
class QComboBox;

namespace framework {
class TLookupComboDg;
}

namespace stockanalysis {

class TdmStkMoveFilter;

class TdlgStkMoveFilter
    : public framework::filter::FamilyFilter<TdmStkMoveFilter, MoveChoices, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkMoveFilter(QWidget *parent = nullptr);
    // The choices as the controls hold them (store unread).
    MoveChoices choices() const;

    // --- controls (objectNames: cbPeriod, ComboBox4, CheckBox1, wwDBLookupCombo13)
    QComboBox *cbPeriod = nullptr;
    QComboBox *viewStatus = nullptr;
    QCheckBox *CheckBox1 = nullptr;  // With Unit Price
    framework::TLookupComboDg *priceLevel = nullptr;

protected:
    // No movement rows of the period in the chosen stores: "No Data Found".
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    // Every read of the report as of today (the promotion dates), with the
    // captions "Period", "View" and "PriceLevel" ("RET (Retail)").
    framework::filter::ExtractionOf<MoveChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    // The default supplier's range with "Group By Default Supplier".
    bool defaultSupplierRange() const override;
};

// One report dialog per grouping; each view is a document of its own.
struct MoveReportRow {
    MoveGroup grouping;
    QString formName;      // dlgStkMoveB ... dlgStkMoveDS
    QString shortName;     // StkMoveB (the default-supplier dialog keeps the brand dialog's names)
    QString docStem;       // "Stock Movement By Brand"
    QString templateStem;  // "Stock Movement By DSupplier" for the default supplier
    QString groupField, groupText, title;
    bool promotions;       // the ppDBSalesDisc pipeline
};
const QList<MoveReportRow> &moveReports();
// DocName, template base and saved-layout base of a view.
struct MoveDocument {
    QString docName, templateBase, layoutBase;
};
MoveDocument moveDocument(const MoveReportRow &row, MoveView view);

// The report dialog of the extracted grouping in the extracted view; no owner.
QDialog *createStkMoveReport(TdmStkMoveFilter &module, const MoveChoices &choices,
                             const framework::filter::ReportInputs &inputs);

}  // namespace stockanalysis
