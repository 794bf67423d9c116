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

class TdlgStkOrdFilter
    : public framework::filter::FamilyFilter<TdmStkOrdFilter, StkOrdChoices, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    // `title` is the catalogue entry's and fixes the mode.
    explicit TdlgStkOrdFilter(const QString &title, QWidget *parent = nullptr);

    StkOrdMode mode() const;

    QPushButton *BitBtn5 = nullptr;  // Export To...

    // "Export To...": the rows of the last Extract as OK narrows them.
    void ExportClick();

protected:
    // No stock rows in the chosen stores: "No Data Found".
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    framework::filter::ExtractionOf<StkOrdChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    QString openErrorText(const QString &error, const QString &sql) const override;
};

}  // namespace stockanalysis
