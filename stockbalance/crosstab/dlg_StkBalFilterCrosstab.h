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

class TdlgStkBalCrosstabFilter : public framework::filter::ModuleFilter<TdmStkBalFilter> {
    Q_OBJECT
public:
    explicit TdlgStkBalCrosstabFilter(Shape shape, QWidget *parent = nullptr);

    Shape shape() const { return m_shape; }
    CrossGrouping grouping() const;
    ValueKind kind() const;
    CrossChoices choices() const;  // as the controls hold them (store unread)
    bool gridViewAllowed() const;  // consolidated, with price and cost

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
    void cxButton1Click();  // Grid View
    // After Extract: a restricted user's "Filter" is ticked again.
    void afterExtract();
    // OK's checks before the report dialog: a filter that leaves no row, or
    // (multi-store, "Filter" ticked) only one; false after the message.
    bool rowsFitReport() const;

protected:
    // Without a single store, the stores' rows of the period must exist first.
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    // The crosstab query of the shape and values; captions "Period",
    // "Balance", "PriceLevel".
    framework::filter::Extraction extract(const framework::filter::ExtractChoices &choices) override;
    framework::filter::FilterTexts filterTexts() const override;
    QDialog *createReport() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addChoices();
    void storeChoiceChanged();

    Shape m_shape;
    framework::filter::LevelRanges m_levels;
};

// Catalogue openers of the two entries.
void openMultiStoreFilter();
void openAttributeSizeFilter();

}  // namespace stockbalance::crosstab
