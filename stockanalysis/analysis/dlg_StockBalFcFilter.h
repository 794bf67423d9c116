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
#include <array>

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

// Connections DbStockFcApp, DbStockFcStk (opened on first use) and
// DbStockFcSys; the code lists and the report rows (QuerySales) with their
// suggested orders.
class TdmStockBalFc : public QObject {
    Q_OBJECT
public:
    explicit TdmStockBalFc(QObject *parent = nullptr);

    data::Dataset *stores = nullptr;
    // Brand, category, group, department and supplier, in "Report Group" order.
    std::array<data::Dataset *, 5> groupLists = {};
    data::Dataset *items = nullptr;  // QueryPLU: the Sku range's list
    data::Dataset *QuerySales = nullptr;

    // Opens QuerySales on the rows of `choices`, each suggesting an order at
    // their multiple and named by the group list of their grouping; a
    // database error propagates with the query closed.
    void openSales(const ForecastChoices &choices);

private:
    void calcFields(data::Dataset &row) const;

    session::DataModule m_module;
    data::Dataset *m_groupList = nullptr;
    double m_multiple = 1;
};

class TdlgStockBalFcFilter : public QDialog {
    Q_OBJECT
public:
    explicit TdlgStockBalFcFilter(QWidget *parent = nullptr);

    TdmStockBalFc &module() { return m_module; }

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

    // The choices as the controls hold them, but the multiple, which OK reads.
    ForecastChoices choices() const;
    void CheckBox1Click();
    void cbPluOnlyClick();
    // Keeps the multiple, reads the rows and shows the report made from them.
    void BitBtn1Click();

private:
    TdmStockBalFc m_module;
    // The ranges "Sku Code" enables, a restricted user's lists and locks, the To ends.
    framework::filter::LevelRanges m_levels;
};

// The report dialog over the module's rows read for `choices`; no owner.
QDialog *createForecastReport(TdmStockBalFc &module, const ForecastChoices &choices,
                              const framework::filter::ReportInputs &inputs);

}  // namespace stockanalysis::analysis
