#pragma once

// "Stock Take Variance Report": for one store, each item's counted quantity
// against the book quantity frozen when the stock take was prepared, both
// valued at the average cost, with the variance and its percentage, by
// brand, category, group, department or supplier. "Excel Out" writes one
// variance CSV file per ticked store into the folder kept in Report.ini.

#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/stocktake/StkTakeSql.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace stockanalysis {

class TdmStkTakeFilter;

class TdlgStkTakeFilter
    : public framework::filter::FamilyFilter<TdmStkTakeFilter, TakeChoices, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkTakeFilter(QWidget *parent = nullptr);
    // The choices as the controls hold them (store unread).
    TakeChoices choices() const;

    // objectNames: cbPeriod, ComboBox4, ComboBox5
    QComboBox *cbPeriod = nullptr;
    QComboBox *stock = nullptr;     // Stock Status
    QComboBox *variance = nullptr;  // Variance Status
    QLineEdit *Edit1 = nullptr;        // File Directory
    QPushButton *BtnSaveDir = nullptr;
    QPushButton *BbtnExcelOut = nullptr;

    void SaveDirClick();
    // One CSV file per store of `stores` with the current choices (Excel Out
    // asks for the stores, while choosing); returns the files written.
    QStringList ExportStores(const QStringList &stores);
    void ExcelOutClick();

protected:
    // No stock take of the period in the store: "No Data Found".
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    // The items and their figures, with the captions "Period" and "Status".
    framework::filter::ExtractionOf<TakeChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
};

struct TakeReportRow {
    TakeGroup grouping;
    QString shortName, docName, groupField, groupText, title;
};
const QList<TakeReportRow> &takeReports();
// The report dialog of the extracted grouping; no owner.
QDialog *createStkTakeReport(TdmStkTakeFilter &module, const TakeChoices &choices,
                             const framework::filter::ReportInputs &inputs);

}  // namespace stockanalysis
