#pragma once

// The stock balance filter of "Stock Balance Report" and "Stock Take
// Listing": grouping, price level, period, balance status, sort and cost
// base over the Extract-then-filter base; Extract opens one balance query of
// the data module, OK narrows it by the code ranges and opens the report
// dialog of the grouping.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/dlg_ExtractFilter.h"
#include "stockbalance/StkBalSql.h"

#include <memory>

class QCheckBox;
class QComboBox;

namespace framework {
class TLookupComboDg;
}

namespace stockbalance {

class TdmStkBalFilter;
struct BalanceChoiceControls;

// The ranges of the "Filter" panel, in panel order.
enum BalanceRange {
    PluRange, BrandRange, CategoryRange, GroupRange, DepartmentRange, SupplierRange, ShelfRange,
    SubBrandRange, SubCategoryRange, SubGroupRange, SubDepartmentRange
};

class TdlgStkBalFilter : public framework::filter::TdlgExtractFilter {
    Q_OBJECT
public:
    // `mode` is the catalogue entry's: "Stock Balance Report" or "Stock Take Listing".
    explicit TdlgStkBalFilter(BalanceMode mode, QWidget *parent = nullptr);

    BalanceMode mode() const { return m_mode; }
    TdmStkBalFilter &dm() const;
    Grouping grouping() const;
    BalanceChoices choices() const;  // as the controls hold them (store unread)

    // --- captions read by the report dialogs -----------------------------
    QString PeriodCaption;
    QString BalanceCaption;
    QString PriceLevelCaption;
    QString SortCaption;
    QString StkTakeStatusCaption;
    bool rangeDefaultsLoaded() const { return m_levels.defaults().loaded(); }

    // --- controls --------------------------------------------------------
    QComboBox *ComboBox1 = nullptr;  // Group By
    QComboBox *ComboBox2 = nullptr;  // Period
    QComboBox *ComboBox3 = nullptr;  // Balance Status
    QComboBox *ComboBox4 = nullptr;  // Stock Sort By
    QComboBox *ComboBox6 = nullptr;  // Balance Value Base On
    framework::TLookupComboDg *wwDBLookupCombo13 = nullptr;  // price level
    QCheckBox *CheckBox1 = nullptr;     // With Unit Price
    QCheckBox *CheckBox2 = nullptr;     // Print With Quantity Balance
    QCheckBox *CheckBox4 = nullptr;     // Include Keyed Item
    QCheckBox *cbSNTracking = nullptr;  // SN Tracking
    QCheckBox *cbPluOnly = nullptr;     // Sku Code
    QCheckBox *cbAll = nullptr;         // "All" of a link-restricted user's classification

    // --- handlers --------------------------------------------------------
    void ComboBox1Change();

    // Extract's work (the base's extract hook); an empty extraction stops.
    framework::filter::Extraction extractBalance(const framework::filter::ExtractChoices &choices);
    framework::filter::FilterTexts balanceFilterTexts() const;

private:
    TdlgStkBalFilter(BalanceMode mode, std::shared_ptr<BalanceChoiceControls> controls, QWidget *parent);
    void applyMode();

    BalanceMode m_mode;
    framework::filter::LevelRanges m_levels;
    std::shared_ptr<BalanceChoiceControls> m_controls;
};

}  // namespace stockbalance
