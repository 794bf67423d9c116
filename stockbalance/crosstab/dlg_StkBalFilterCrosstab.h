#pragma once

// The two crosstab balance filters over the Extract-then-filter base:
// "Stock Balance Report - Multi Store" (TdlgStkBalFilterStore: a column per
// store, with the item-code column, the "Included" default store, "Store
// Consolidate" and the grid view) and "Stock Balance Report - Attribute &
// Size" (TdlgStkBalFilterAS: a column per size of the attribute-and-size
// items). Extract opens one crosstab query of the data module, OK narrows it
// by the code ranges and opens the crosstab report dialog of the grouping.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/FamilyFilter.h"
#include "stockbalance/crosstab/CrosstabSql.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace framework {
class TLookupComboDg;
}

namespace stockbalance {
class TdmStkBalFilter;
}

namespace stockbalance::crosstab {

// The ranges of the "Filter" panel, in panel order (CsRange: attribute & size only).
enum CrossRange { PluRange, BrandRange, CategoryRange, GroupRange, DepartmentRange, SupplierRange, CsRange };

class TdlgStkBalCrosstabFilter : public framework::filter::FamilyFilter<TdmStkBalFilter, CrossChoices> {
    Q_OBJECT
public:
    explicit TdlgStkBalCrosstabFilter(Shape shape, QWidget *parent = nullptr);

    CrossGrouping grouping() const;
    CrossChoices choices() const;  // as the controls hold them (store unread)

    bool rangeDefaultsLoaded() const { return m_levels.defaults().loaded(); }

    // --- controls (objectNames: ComboBox1 ...) ---------------------------
    QComboBox *groupBy = nullptr;        // ComboBox1
    QComboBox *period = nullptr;         // ComboBox2
    QComboBox *balanceStatus = nullptr;  // ComboBox3
    QComboBox *codeColumn = nullptr;     // ComboBox5, "Plu": the item-code column (multi-store)
    framework::TLookupComboDg *priceLevel = nullptr;  // wwDBLookupCombo13
    QCheckBox *withPrice = nullptr;      // CheckBox1: With Unit Price
    QCheckBox *withCost = nullptr;       // CheckBox2: With Unit Cost
    QCheckBox *CheckBox6 = nullptr;  // "Included " + default store (multi-store)
    QCheckBox *cbConsole = nullptr;  // Store Consolidate (multi-store)
    QCheckBox *cbPluOnly = nullptr;  // Sku Code
    QCheckBox *CheckBox3 = nullptr;  // "All" of brand, category, group, department
    QCheckBox *CheckBox5 = nullptr;
    QCheckBox *CheckBox7 = nullptr;
    QCheckBox *CheckBox9 = nullptr;
    QPushButton *cxButton1 = nullptr;  // Grid View (multi-store)
    QLabel *Label14 = nullptr;         // status text

    // --- handlers --------------------------------------------------------
    void ComboBox1Change();
    void cxButton1Click();  // Grid View: the extracted rows as OK narrows them
    // After Extract: a restricted user's "Filter" is ticked again.
    void afterExtract();

protected:
    // Without a single store, the stores' rows of the period must exist first.
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    // The crosstab query of the shape and values; captions period, balance
    // and price level.
    framework::filter::ExtractionOf<CrossChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    framework::filter::FilterTexts filterTexts() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addChoices();
    void storeChoiceChanged();
    bool gridViewAllowed() const;  // extracted consolidated, with price and cost

    Shape m_shape;
    framework::filter::LevelRanges m_levels;
};

// Catalogue openers of the two entries.
void openMultiStoreFilter();
void openAttributeSizeFilter();

}  // namespace stockbalance::crosstab
