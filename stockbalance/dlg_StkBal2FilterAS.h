#pragma once

// The attribute & size balance by store: a filter with its own connections
// that sums the matrix items' balances per store and attribute (or size) into
// QueryAS, and the report dialog dlgStkBal2_AS that prints them.

#include "framework/filter/dlg_ExtractFilter.h"
#include "stockbalance/StkBal2AsSql.h"

class QComboBox;

namespace stockbalance {

struct AsControls;

class TdlgStkBal2FilterAS : public framework::filter::TdlgExtractFilter {
    Q_OBJECT
public:
    // Connects the system database and opens the store and region lists; a
    // database error propagates.
    explicit TdlgStkBal2FilterAS(QWidget *parent = nullptr);

    AsGrouping grouping() const;
    data::Dataset *QueryAS() const;

    // Extract: the statement of the choices; sets the captions.
    framework::filter::Extraction extractAs(const framework::filter::ExtractChoices &choices);
    // The captions of the last extraction, read by the report dialog.
    const AsByStoreCaptions &captions() const { return m_captions; }

    QComboBox *ComboBoxPeriod = nullptr;
    QComboBox *ComboBoxStatus = nullptr;
    QComboBox *ComboBox1 = nullptr;  // Group By

private:
    TdlgStkBal2FilterAS(const std::shared_ptr<AsControls> &controls, QWidget *parent);

    AsByStoreCaptions m_captions;
};

// "ATTRIBUTE DESCRIPTION" or "SIZE DESCRIPTION": the detail heading of the
// report for the grouping, over the template's own caption.
QString asColumnHeading(AsGrouping grouping, const QString &caption);

}  // namespace stockbalance
