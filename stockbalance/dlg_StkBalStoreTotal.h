#pragma once

// The all-store total balance: a filter that sums each item's balances over
// all stores (or one store) of a period into qryBalStoreTotal, and a report
// dialog that prints those rows grouped by the chosen classification.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/FamilyFilter.h"
#include "stockbalance/StkBalSql.h"

class QCheckBox;
class QComboBox;

namespace framework {
class TLookupComboDg;
}

namespace stockbalance {

class TdmStkBalFilter;

class TdlgStkBalFilterStoreTotal : public framework::filter::FamilyFilter<TdmStkBalFilter, StoreTotalChoices> {
    Q_OBJECT
public:
    explicit TdlgStkBalFilterStoreTotal(QWidget *parent = nullptr);
    StoreTotalChoices choices() const;  // the store and restriction unread

    // objectNames: ComboBox1 ...
    QComboBox *groupBy = nullptr;        // ComboBox1
    QComboBox *period = nullptr;         // ComboBox2
    QComboBox *balanceStatus = nullptr;  // ComboBox3
    QCheckBox *cbSort = nullptr;         // Sort By Size
    framework::TLookupComboDg *priceLevel = nullptr;  // wwDBLookupCombo13: the default store's, not extracted by
    QCheckBox *cbPluOnly = nullptr;      // Sku Code
    QCheckBox *cbAll = nullptr;          // "All" of a link-restricted user's classification

    void cbPluOnlyClick();  // enables the ranges the grouping uses

protected:
    // The totals of the choices; captions "Period" and "Balance".
    framework::filter::ExtractionOf<StoreTotalChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    // The chosen store's code, or "All Store".
    QString storeCaption(const framework::filter::StoreChoice &choice, const QString &shown) const override;
    // The ranges narrow the printed rows as in the balance filter.
    QList<int> activeRanges() const override;
    framework::filter::OwnRangeText ownRange() const override;

private:
    framework::filter::LevelRanges m_levels;
};

}  // namespace stockbalance
