#pragma once

// "Stock Reorder Report (Store)": per store, the items whose available
// quantity is at or below that store's own reorder quantity, grouped by
// store and then by brand, category, group, department or default supplier.
// Extract opens qryStockR for the chosen stores (and the user's
// restriction); OK prints it through "Stock Reorder Report (Store)";
// "Export To..." writes one handheld file per store of the extraction.

#include "session/DataModule.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/reorder/ReorderStoreSql.h"

class QPushButton;

namespace stockanalysis {

// The filter's connections (CoStockDb, CoStockSysDb, CoStockStkDb), lists and
// the report query with its store name, group name and suggestion.
class StkOrdStoreData : public QObject {
    Q_OBJECT
public:
    StkOrdStoreData();

    framework::analysis::AnalysisLists lists;  // the standard code lists
    data::Dataset *qryTmp = nullptr;     // the code list of the grouping
    data::Dataset *qryStockR = nullptr;  // the report query (dsStockR)

    // S_Balance_amt, S_Suggest, S_Suggest_amt and M_Groupby_Text of the row.
    void qryStockRCalcFields(data::Dataset &row) const;

private:
    session::DataModule m_module;
};

class TdlgStkOrdStoreFilter : public framework::filter::FamilyFilter<StkOrdStoreData, ReorderStoreChoices,
                                                                     framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkOrdStoreFilter(QWidget *parent = nullptr);

    QPushButton *BitBtn5 = nullptr;  // Export To...

    // "Export To...": a file per store of the last Extract, of its rows as OK narrows them.
    void ExportClick();

protected:
    QString storeCaption(const framework::filter::StoreChoice &choice, const QString &shown) const override;
    // The query and its captions "Status", "GroupBy" and "Sort" ("Sort Order : Sku Code").
    framework::filter::ExtractionOf<ReorderStoreChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    framework::filter::FilterTexts filterTexts() const override;
    bool defaultSupplierRange() const override { return true; }
    QString openErrorText(const QString &error, const QString &sql) const override;
};

// The report dialog (dlgStkOrdStoreR) over the module's extracted rows; no owner.
QDialog *createStkOrdStoreReport(StkOrdStoreData &module, const ReorderStoreChoices &choices,
                                 const framework::filter::ReportInputs &inputs);

// How a filter of this folder writes OK's texts.
struct ReorderRangeStyle {
    QString pluColumn;        // "S_PluCode"
    QString pluCaption;       // "PLU Code"
    QString supplierColumn;   // "M_Default_Supplier"
    QString supplierCaption;  // "Default Supplier"
    QString innerAnd;         // between a range's two ends: " and "
    bool endEveryLine = true; // a carriage return after the last criteria line too
};

// OK's client filter and criteria: with "Sku Code" the item range, otherwise
// the five code ranges (the fifth on the default supplier), each end quoted;
// criteria "Filter Criteria:-" and "<name> From <a> to <b>" lines. Empty
// texts without "Filter".
framework::filter::FilterTexts reorderRangeTexts(const framework::analysis::AnalysisRanges &ranges, bool filter,
                                                 bool skuCode, const ReorderRangeStyle &style);

}  // namespace stockanalysis
