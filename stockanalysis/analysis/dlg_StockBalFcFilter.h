#pragma once

// "Stock Balance Forecast Filter": per item, how much to order so that the
// stock covers a multiple of the period's sales (suggested order = sales ×
// multiple − balance, never below zero) and its value at unit cost. "OK"
// keeps the multiple in Setup.ini, reads one grouped statement and shows the
// report dialog; a restricted user sees only the items the restriction allows.
// Not on the extract host: OK reads and reports at once, with no Extract step, and its store box sits among its own choices.

#include "session/DataModule.h"
#include "framework/filter/LevelRanges.h"
#include "framework/filter/ReportInputs.h"
#include "stockanalysis/analysis/ForecastSql.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace framework::filter {
class RangePanel;
class StoreBox;
}  // namespace framework::filter

namespace stockanalysis::analysis {

class TdlgStockBalFcFilter : public QDialog {
    Q_OBJECT
public:
    explicit TdlgStockBalFcFilter(QWidget *parent = nullptr);

    // What the last OK handed its report: the store and its caption, the
    // captions "GroupBy", "Period" and "Sort", and the criteria.
    const framework::filter::ReportInputs &inputs() const { return m_inputs; }

    QComboBox *ComboBox1 = nullptr;  // Select Period
    QRadioButton *rbSortCode = nullptr;
    QRadioButton *rbSortDesc = nullptr;
    QLineEdit *Edit1 = nullptr;      // Multiple Key Value
    framework::filter::StoreBox *storeBox = nullptr;
    QComboBox *ComboBox2 = nullptr;  // Report Group
    QCheckBox *CheckBox1 = nullptr;  // Filter Criteria
    QCheckBox *cbPluOnly = nullptr;  // Sku Code
    framework::filter::RangePanel *Panel1 = nullptr;  // Brand, Category, Group, Department, Supplier, Sku
    QPushButton *BitBtn1 = nullptr;  // OK
    QPushButton *BitBtn2 = nullptr;  // Close

    data::Dataset *QuerySales = nullptr;

    ForecastChoices choices() const;
    void CheckBox1Click();
    void cbPluOnlyClick();
    void BitBtn1Click();

private:
    void calcFields(data::Dataset &row) const;

    session::DataModule m_module;
    framework::filter::ReportInputs m_inputs;
    data::Dataset *m_groupLists[5] = {};
    data::Dataset *m_groupList = nullptr;
    double m_multiple = 1;
    // The ranges "Sku Code" enables, a restricted user's lists and locks, the To ends.
    framework::filter::LevelRanges m_levels;
};

}  // namespace stockanalysis::analysis
