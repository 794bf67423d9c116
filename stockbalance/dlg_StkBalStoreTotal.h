#pragma once

// The all-store total balance: a filter that sums each item's balances over
// all stores (or one store) of a period into qryBalStoreTotal, and a report
// dialog that prints those rows grouped by the chosen classification.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/dlg_ExtractFilter.h"
#include "stockbalance/StkBalSql.h"

class QCheckBox;
class QComboBox;

namespace framework {
class TLookupComboDg;
}

namespace stockbalance {

class TdmStkBalFilter;
struct StoreTotalControls;

class TdlgStkBalFilterStoreTotal : public framework::filter::TdlgExtractFilter {
    Q_OBJECT
public:
    explicit TdlgStkBalFilterStoreTotal(QWidget *parent = nullptr);

    TdmStkBalFilter &dm() const;
    StoreTotalChoices choices() const;  // the store and restriction unread

    QString PeriodCaption;
    QString BalanceCaption;

    QComboBox *ComboBox1 = nullptr;  // Group By
    QComboBox *ComboBox2 = nullptr;  // Period
    QComboBox *ComboBox3 = nullptr;  // Balance Status
    QCheckBox *cbSort = nullptr;     // Sort By Size
    framework::TLookupComboDg *wwDBLookupCombo13 = nullptr;  // Price Level: the default store's, not extracted by
    QCheckBox *cbPluOnly = nullptr;  // Sku Code
    QCheckBox *cbAll = nullptr;      // "All" of a link-restricted user's classification

    framework::filter::Extraction extractTotal(const framework::filter::ExtractChoices &choices);
    void cbPluOnlyClick();  // enables the ranges the grouping uses
    framework::filter::OwnRangeText ownRange() const;

private:
    TdlgStkBalFilterStoreTotal(const std::shared_ptr<StoreTotalControls> &controls, QWidget *parent);

    framework::filter::LevelRanges m_levels;
};

}  // namespace stockbalance
