#pragma once

// "Stock Fast & Slow Moving Report": the items of a store, a region or all
// stores whose delivery, direct-sale or package-sale movement of a period is
// at least (fast) or at most (slow) a compare amount, with their balance and
// its value, in groups of brand, category, department, group or default
// supplier. Extract reads one grouped statement; OK narrows the rows by the
// report choices and conditions and prints them.

#include "session/DataModule.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/analysis/StkFSMoveSql.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace stockanalysis::analysis {

// Connections CoStkFSMoveFilterSys, CoStkFSMoveFilterApp and
// CoStkFSMoveFilterStk; the code lists and the report rows (wwQuerySales)
// with the descriptions of their codes.
class TdmStkFSMoveFilter : public QObject {
    Q_OBJECT
public:
    explicit TdmStkFSMoveFilter(QObject *parent = nullptr);

    data::Dataset *tblStore = nullptr;
    data::Dataset *tblRegion = nullptr;
    data::Dataset *tblBrand = nullptr;
    data::Dataset *tblCategory = nullptr;
    data::Dataset *tblGroup = nullptr;
    data::Dataset *tblDepartment = nullptr;
    data::Dataset *tblSupplier = nullptr;
    data::Dataset *qryStore = nullptr;
    data::Dataset *wwQuerySales = nullptr;

private:
    session::DataModule m_module;
};

class TdlgStkFSMoveFilterN : public framework::filter::FamilyFilter<TdmStkFSMoveFilter, FsReportChoices,
                                                                    framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkFSMoveFilterN(QWidget *parent = nullptr);
    // The report choices and conditions as they stand (the compare amount
    // read as a number; fsCompareAmountError says whether it is one).
    FsMoveChoices moveChoices() const;

    // --- controls --------------------------------------------------------
    QComboBox *periodChoice = nullptr;  // Period (wwDBComboBox1)
    QCheckBox *cbStkOnly = nullptr;      // Read Stk Only
    QComboBox *wwDBComboBox6 = nullptr;  // Report: fast / slow
    QComboBox *wwDBComboBox7 = nullptr;  // Move by
    QComboBox *wwDBComboBox8 = nullptr;  // Campare Status
    QLabel *lblOperator = nullptr;
    QLineEdit *edtCompareAmt = nullptr;
    QCheckBox *cbStkBal = nullptr;
    QComboBox *cboStkBal = nullptr;
    QCheckBox *cbLsDate = nullptr;       // Ls Date from .. to
    QDateEdit *dtLsFrom = nullptr;
    QDateEdit *dtLsTo = nullptr;
    QCheckBox *cbLsDateTo = nullptr;     // Ls Date<= (or never sold)
    QDateEdit *dtLsDateTo = nullptr;
    QCheckBox *cbLpDate = nullptr;       // Lp Date
    QDateEdit *dtLpDate = nullptr;

protected:
    QString storeCaption(const framework::filter::StoreChoice &choice, const QString &shown) const override;
    // The grouped statement, with the caption "Period".
    framework::filter::ExtractionOf<FsReportChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    // A compare amount that is not a number stops OK before the rows are touched.
    framework::filter::FilterTexts filterTexts() const override;
    // The conditions OK has just applied, for the report.
    void completeChoices(FsReportChoices &choices) const override;
    // The four code ranges stay; a restricted user keeps to the level of the restriction.
    void enableRanges() override;
    QString openErrorText(const QString &error, const QString &sql) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addReportChoices();

    QGroupBox *m_reportBox = nullptr;
};

// The report dialog of the extracted grouping, captioned with the conditions
// OK applied; no owner.
QDialog *createStkFSMoveReport(TdmStkFSMoveFilter &module, const FsReportChoices &choices,
                               const framework::filter::ReportInputs &inputs);

}  // namespace stockanalysis::analysis
