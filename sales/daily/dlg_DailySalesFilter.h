#pragma once

// "Daily Sales And Stock Balance Report": one store's normal, posted sales
// of a range of closing days per item beside the item's balance in that
// store, grouped by group, category and department. "OK" builds the
// statement with its ranges, shows the report dialog and closes the query.

#include "framework/ModuleHolder.h"
#include "framework/filter/LevelRanges.h"
#include "framework/filter/ReportInputs.h"
#include "sales/daily/DailySalesSql.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;

namespace framework {
class TLookupComboDg;
}

namespace framework::filter {
class RangePanel;
}

namespace sales::daily {

class TdmDailySales;

// Not on the extract host: one store by code and a date range, OK runs one
// statement and shows the report made from the module, the choices and the
// inputs it read; the lines are cut by salesLineRestriction.
class TdlgDailySalesFilter : public framework::ModuleDialog<TdmDailySales> {
    Q_OBJECT
public:
    explicit TdlgDailySalesFilter(QWidget *parent = nullptr);

    // What the last "OK" handed its report: the store, the captions "PriceLevel"
    // and "DateRange", the criteria printed in the memo; emptied by every "OK".
    const framework::filter::ReportInputs &inputs() const { return m_inputs; }

    framework::TLookupComboDg *cboStore = nullptr;
    QCheckBox *cbPriceLevel = nullptr;  // Filter By Price Level
    framework::TLookupComboDg *cboPriceLevel = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QCheckBox *cbFilter = nullptr;
    QCheckBox *cbPluOnly = nullptr;  // Sku Code
    framework::filter::RangePanel *Panel1 = nullptr;  // Sku Code, Brand, Category, Group, Department
    QPushButton *BitBtn1 = nullptr;  // OK
    QPushButton *BitBtn2 = nullptr;  // Close

    DailySalesChoices choices() const;
    void cbFilterClick();
    void cbPluOnlyClick();
    void BitBtn1Click();

private:
    // The ranges "Sku Code" enables, a restricted user's lists and locks, the To ends.
    framework::filter::LevelRanges m_levels;
    framework::filter::ReportInputs m_inputs;
};

// The report dialog of the sales the module holds, without owner.
QDialog *createDailySalesReport(TdmDailySales &module, const DailySalesChoices &choices,
                                const framework::filter::ReportInputs &inputs);

}  // namespace sales::daily
