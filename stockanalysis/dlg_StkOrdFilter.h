#pragma once

// The stock reorder and alert filter of "Stock Reorder Report" and "Stock
// Alert Report" over the analysis filter shape: Extract opens the item (or
// item and supplier) query of the data module for the mode, the stores and
// the user's restriction; OK prints it through the report dialog of the
// grouping; "Export To..." writes the listed items to a handheld file.

#include "framework/analysis/dlg_AnalysisFilter.h"
#include "stockanalysis/StkOrdSql.h"

class QPushButton;

namespace stockanalysis {

class TdmStkOrdFilter;

class TdlgStkOrdFilter : public framework::analysis::TdlgAnalysisFilter {
    Q_OBJECT
public:
    // `title` is the catalogue entry's and fixes the mode.
    explicit TdlgStkOrdFilter(const QString &title, QWidget *parent = nullptr);

    StkOrdMode mode() const;
    StkOrdGrouping grouping() const;
    TdmStkOrdFilter &dm() const;
    data::Dataset *reportQuery() const;  // of the grouping

    QPushButton *BitBtn5 = nullptr;  // Export To...

    // Extract's query; an empty extraction stops (no stock rows).
    framework::filter::Extraction extractStkOrd(const framework::filter::ExtractChoices &choices);
    void ExportClick();  // "Export To..."
};

}  // namespace stockanalysis
