#pragma once

// "Stock Reorder Report by YTD Sales": reorder levels from each item's
// year-to-date sales (a day's and a week's average, a reorder level of a
// chosen number of weeks, a minimum of one week, a maximum of another chosen
// number of weeks), for all stores or one, grouped by brand, category,
// group, department or default supplier, printed by one report dialog whose
// document follows the grouping.

#include "session/DataModule.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/reorder/ReorderStoreSql.h"

class QRadioButton;
class QSpinBox;

namespace stockanalysis {

// The filter's connections (CoStkOrdYTDFilterApp, ...Stk, ...Sys), lists and
// the report query qrySales with the descriptions of its codes.
class StkOrdDTYData : public QObject {
    Q_OBJECT
public:
    StkOrdDTYData();

    framework::analysis::AnalysisLists lists;  // the standard code lists
    data::Dataset *qrySales = nullptr;  // dsSales

private:
    session::DataModule m_module;
};

// One report per grouping: document "Stock Reorder By YTD Sales - Brand" ...,
// template "Stock Reorder YTD - Brand" ..., the group field and its description.
struct ReorderYtdDocument {
    QString docName;
    QString templateBase;
    QString groupField;
    QString groupText;
};
ReorderYtdDocument reorderYtdDocument(ReorderGroup grouping);

class TdlgStkOrdDTYFilter : public framework::filter::FamilyFilter<StkOrdDTYData, ReorderYtdChoices,
                                                                   framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkOrdDTYFilter(QWidget *parent = nullptr);

    // --- controls ----------------------------------------------------------
    QRadioButton *rgStatusAll = nullptr;     // "All Code"
    QRadioButton *rgStatusActive = nullptr;  // "Active"
    QSpinBox *SpinEdit1 = nullptr;           // Reord. Level Factor
    QSpinBox *SpinEdit2 = nullptr;           // Max. Level Factor

protected:
    // "Store : S1" for one store; any other choice is all stores.
    QString storeCaption(const framework::filter::StoreChoice &choice, const QString &shown) const override;
    // The statement as of today, with the captions "Status", "Sort" and "GroupBy".
    framework::filter::ExtractionOf<ReorderYtdChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    framework::filter::FilterTexts filterTexts() const override;
    bool defaultSupplierRange() const override { return true; }
    QString openErrorText(const QString &error, const QString &sql) const override;
};

// The report dialog (dlgStkOrdDTY) of the extracted grouping; no owner.
QDialog *createStkOrdDTYReport(StkOrdDTYData &module, const ReorderYtdChoices &choices,
                               const framework::filter::ReportInputs &inputs);

}  // namespace stockanalysis
