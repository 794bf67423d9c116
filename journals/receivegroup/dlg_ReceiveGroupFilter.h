#pragma once

// The receiving journal by grouping: "Extract" back-fills the period's
// receiving lines that have no description (for users allowed to write),
// "OK" opens the per-item sums and the per-group totals with the chosen
// ranges and shows the report dialog; "Reset" goes back to the choices.

#include "framework/dlg_Report.h"
#include "framework/filter/ExtractState.h"
#include "framework/filter/LevelRanges.h"
#include "framework/filter/ReportInputs.h"
#include "journals/receivegroup/ReceiveGroupSql.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace data {
class Dataset;
}
namespace framework::filter {
class RangePanel;
class StoreBox;
}  // namespace framework::filter

namespace journals {

class TdmStockJournal;

// Not on the extract host: its Extract writes (the missing descriptions) and OK opens two statements of its own; the lines are cut by lineRestrictionTerm.
class TdlgReceiveGroupFilter : public QDialog {
    Q_OBJECT
public:
    // Creates the journal data module; a database error propagates.
    explicit TdlgReceiveGroupFilter(QWidget *parent = nullptr);
    ~TdlgReceiveGroupFilter() override;

    void bbtnExtractClick();
    void bbtnOKClick();
    void bbtnResetClick();
    void cbFilterClick();
    void cbPluOnlyClick();
    void tblSLedgerCalcFields(data::Dataset &d);

    ReceiveGroupChoices choices() const;  // region stores unread
    framework::filter::ExtractPhase phase() const { return m_phase; }

    QGroupBox *rgStatus = nullptr;
    QDateEdit *wwDBDateTimePicker1 = nullptr;
    QDateEdit *wwDBDateTimePicker2 = nullptr;
    framework::filter::StoreBox *storeBox = nullptr;
    QComboBox *wwDBComboBox1 = nullptr;  // Group Selection
    QCheckBox *cbFilter = nullptr;
    QCheckBox *cbPluOnly = nullptr;
    framework::filter::RangePanel *Panel2 = nullptr;  // SKU, then the five code ranges
    QPushButton *bbtnReset = nullptr;
    QPushButton *bbtnExtract = nullptr;
    QLabel *lblNextStep = nullptr;  // what to do next
    QPushButton *bbtnOK = nullptr;
    QPushButton *bbtnClose = nullptr;
    QLabel *LabelCount = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    data::Dataset *tblPlu = nullptr;
    data::Dataset *tblSLedger = nullptr;     // the report rows
    data::Dataset *tblSLedgerTtl = nullptr;  // cost totals per store and group

private:
    void buildControls();
    void setPhase(framework::filter::ExtractPhase phase);
    data::Dataset *groupList(int grouping) const;

    std::unique_ptr<TdmStockJournal> m_module;
    int m_grouping = 0;  // of the opened report rows
    framework::filter::ExtractPhase m_phase = framework::filter::ExtractPhase::Choosing;
    QWidget *m_choices = nullptr;
    // The ranges "Sku Code" enables, a restricted user's lists and locks, the To ends.
    framework::filter::LevelRanges m_levels;
};

// The report dialog over the rows OK opened and the stores and captions of that OK.
class TdlgReceiveGroupR : public framework::TdlgReport {
    Q_OBJECT
public:
    TdlgReceiveGroupR(data::Dataset &rows, const framework::filter::ReportInputs &inputs);
};

}  // namespace journals
