#pragma once

// The stock reorder and alert filter of "Stock Reorder Report" and "Stock
// Alert Report" over the analysis filter shape: Extract opens the item (or
// item and supplier) query of the data module for the mode, the stores and
// the user's restriction; OK prints it through the report dialog of the
// grouping; "Export To..." writes the listed items to a handheld file.

#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/StkOrdSql.h"

class QPushButton;

namespace stockanalysis {

class TdmStkOrdFilter;

class TdlgStkOrdFilter : public framework::filter::ModuleFilter<stockanalysis::TdmStkOrdFilter, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    // `title` is the catalogue entry's and fixes the mode.
    explicit TdlgStkOrdFilter(const QString &title, QWidget *parent = nullptr);

    StkOrdMode mode() const;
    StkOrdGrouping grouping() const;
    data::Dataset *reportQuery() const;  // of the grouping

    QPushButton *BitBtn5 = nullptr;  // Export To...

    void ExportClick();  // "Export To..."

protected:
    // No stock rows in the chosen stores: "No Data Found".
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    framework::filter::Extraction extract(const framework::filter::ExtractChoices &choices) override;
    QString openErrorText(const QString &error, const QString &sql) const override;
    QDialog *createReport() override;
};

}  // namespace stockanalysis
