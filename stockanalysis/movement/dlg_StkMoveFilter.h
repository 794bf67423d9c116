#pragma once

// "Stock Movement Report": per item, how the stock of a period moved
// (opening, deliveries, receivings, adjustments, returns, transfers, sales,
// package sales, production, billing, lost, closing balance), as quantities
// and values, with the unit price of a level, the average cost, mark-downs
// and the average selling price. Extract reads the item list, every item's
// sums of the period, the unit prices and the promotion totals at once; OK
// prints the report dialog of the grouping in the chosen view.

#include "framework/analysis/dlg_AnalysisFilter.h"
#include "stockanalysis/movement/MoveSql.h"

class QCheckBox;
class QComboBox;

namespace framework {
class TLookupComboDg;
}

namespace stockanalysis {

class TdmStkMoveFilter;
struct MoveControls;

class TdlgStkMoveFilter : public framework::analysis::TdlgAnalysisFilter {
    Q_OBJECT
public:
    explicit TdlgStkMoveFilter(QWidget *parent = nullptr);

    TdmStkMoveFilter &dm() const;
    MoveGroup grouping() const;
    MovePeriod period() const;
    MoveView view() const;
    bool withUnitPrice() const;

    // --- texts read by the report dialogs ---------------------------------
    QString PeriodCaption;
    QString ViewCaption;
    QString PriceLevelCaption;

    // --- controls -----------------------------------------------------------
    QComboBox *cbPeriod = nullptr;     // Period
    QComboBox *ComboBox4 = nullptr;    // View Status
    QCheckBox *CheckBox1 = nullptr;    // With Unit Price
    framework::TLookupComboDg *wwDBLookupCombo13 = nullptr;  // price level

    // Extract's reads as of `today` (the promotion dates).
    framework::filter::Extraction extractMovement(const framework::filter::ExtractChoices &choices, const QDate &today);

private:
    TdlgStkMoveFilter(const std::shared_ptr<MoveControls> &controls, QWidget *parent);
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

QDialog *createStkMoveReport(TdlgStkMoveFilter &filter);

}  // namespace stockanalysis
