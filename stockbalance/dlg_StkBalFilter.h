#pragma once

// The stock balance filter of "Stock Balance Report" and "Stock Take
// Listing": grouping, price level, period, balance status, sort and cost
// base over the Extract-then-filter base; Extract opens one balance query of
// the data module, OK narrows it by the code ranges and opens the report
// dialog of the grouping.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/FamilyFilter.h"
#include "stockbalance/StkBalSql.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace framework {
class TLookupComboDg;
}

namespace stockbalance {

class TdmStkBalFilter;

// The ranges of the "Filter" panel, in panel order.
enum BalanceRange {
    PluRange, BrandRange, CategoryRange, GroupRange, DepartmentRange, SupplierRange, ShelfRange,
    SubBrandRange, SubCategoryRange, SubGroupRange, SubDepartmentRange
};

class TdlgStkBalFilter : public framework::filter::FamilyFilter<TdmStkBalFilter, BalanceChoices> {
    Q_OBJECT
public:
    // `mode` is the catalogue entry's: "Stock Balance Report" or "Stock Take Listing".
    explicit TdlgStkBalFilter(BalanceMode mode, QWidget *parent = nullptr);

    BalanceMode mode() const { return m_mode; }
    Grouping grouping() const;
    BalanceChoices choices() const;  // as the controls hold them (store unread)

    bool rangeDefaultsLoaded() const { return m_levels.defaults().loaded(); }

    // --- controls (objectNames: ComboBox1 ...) ---------------------------
    QComboBox *groupBy = nullptr;          // ComboBox1
    QComboBox *period = nullptr;           // ComboBox2
    QComboBox *balanceStatus = nullptr;    // ComboBox3
    QComboBox *sort = nullptr;             // ComboBox4: Stock Sort By
    QComboBox *costBase = nullptr;         // ComboBox6: Balance Value Base On
    framework::TLookupComboDg *priceLevel = nullptr;  // wwDBLookupCombo13
    QCheckBox *withPrice = nullptr;        // CheckBox1: With Unit Price
    QCheckBox *quantityBalance = nullptr;  // CheckBox2: Print With Quantity Balance
    QCheckBox *keyedItem = nullptr;        // CheckBox4: Include Keyed Item
    QCheckBox *cbSNTracking = nullptr;     // SN Tracking
    QCheckBox *cbPluOnly = nullptr;        // Sku Code
    QCheckBox *cbAll = nullptr;            // "All" of a link-restricted user's classification

    // --- handlers --------------------------------------------------------
    void ComboBox1Change();

protected:
    // The stores' rows of the period must exist before the balance query runs.
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    // The balance query of the grouping and options, with its captions.
    framework::filter::ExtractionOf<BalanceChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    framework::filter::FilterTexts filterTexts() const override;

private:
    void addChoices();
    void applyMode();

    BalanceMode m_mode;
    framework::filter::LevelRanges m_levels;
    QGroupBox *m_priceBox = nullptr;
    QGroupBox *m_periodBox = nullptr;
    QGroupBox *m_balanceBox = nullptr;
};

}  // namespace stockbalance
