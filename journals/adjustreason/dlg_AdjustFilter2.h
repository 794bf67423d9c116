#pragma once

// The adjustment journal by reason: a filter that lists adjustment lines
// with a query of its own (date, reference and reason ranges, status,
// sub-document, store and sort) and its one report dialog.

#include "framework/dlg_Report.h"
#include "framework/filter/ReportInputs.h"
#include "journals/adjustreason/AdjustReasonSql.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace data {
class Dataset;
}
namespace framework {
class TLookupComboDg;
}
namespace framework::filter {
class StoreBox;
}

namespace journals {

class TdmStockJournal;

// Not a journal definition: it lists lines by reason (not documents by type) with a statement of its own; the lines are cut by lineRestrictionTerm.
class TdlgAdjustFilter2 : public QDialog {
    Q_OBJECT
public:
    // Creates the journal data module; a database error propagates.
    explicit TdlgAdjustFilter2(QWidget *parent = nullptr);
    ~TdlgAdjustFilter2() override;

    void cbFilterClick();
    void BitBtn1Click();  // "OK": the query, then the report dialog

    // The choices as the controls hold them (region stores unread).
    AdjustReasonChoices choices() const;

    QCheckBox *cbFilter = nullptr;
    QDateEdit *wwDBDateTimePicker1 = nullptr;
    QDateEdit *wwDBDateTimePicker2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    framework::TLookupComboDg *wwDBLookupCombo1 = nullptr;  // reason from
    framework::TLookupComboDg *wwDBLookupCombo2 = nullptr;  // reason to
    framework::filter::StoreBox *storeBox = nullptr;
    QGroupBox *rgSort = nullptr;
    QGroupBox *rgStatus = nullptr;
    QGroupBox *rgSubDocument = nullptr;
    QPushButton *BitBtn1 = nullptr;  // OK
    QPushButton *BitBtn2 = nullptr;  // Close

    data::Dataset *qryReason = nullptr;
    data::Dataset *qryStock = nullptr;
    data::Dataset *qrySalesR = nullptr;  // the listed lines

private:
    void buildControls();

    std::unique_ptr<TdmStockJournal> m_module;
};

// The report dialog over the lines OK opened and the stores, captions and
// criteria of that OK.
class TdlgAdjustDRpt2 : public framework::TdlgReport {
    Q_OBJECT
public:
    TdlgAdjustDRpt2(data::Dataset &lines, const framework::filter::ReportInputs &inputs);
};

}  // namespace journals
