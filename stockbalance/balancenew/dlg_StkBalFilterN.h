#pragma once

// "Stock Balance Report (New)": a filter with its own connections that sums
// each item's stock rows of a store or region into wwQueryStkBal, through
// both databases or on the stock database alone ("W/o paradox settings")
// with its item-master copy, which the filter refreshes; and the report
// dialog dlgStkBalN that prints the rows by the chosen grouping.

#include "framework/filter/dlg_ExtractFilter.h"
#include "stockbalance/balancenew/StkBalNSql.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace stockbalance {

struct NewBalanceControls;

class TdlgStkBalFilterN : public framework::filter::TdlgExtractFilter {
    Q_OBJECT
public:
    // Connects the three databases and opens the lists; with
    // WO_PARADOX_SETTING "T" refreshes the item-master copy from yesterday.
    // A database error of the connections propagates.
    explicit TdlgStkBalFilterN(QWidget *parent = nullptr);

    data::Dataset *wwQueryStkBal() const;
    NewGrouping grouping() const;
    CostBase costBase() const;
    CurrencyRate currency() const;  // the chosen currency and its edits' figures

    // --- handlers --------------------------------------------------------
    void cbTotlCalcOnCloseUp();
    void cbPluOnlyClick();
    void cbStkOnlyClick();    // writes WO_PARADOX_SETTING
    void Label11Click();      // "Advance": the stock-only box, the refresh panel and the log
    void Label1Click(const QDate &since);  // "Refresh data since:"

    QComboBox *cbPeriod = nullptr;
    QComboBox *ComboBox3 = nullptr;  // Balance Status
    QComboBox *cbSort = nullptr;
    QComboBox *cbCostCalc = nullptr;
    QComboBox *cbTotlCalcOn = nullptr;
    QComboBox *cbGroup = nullptr;
    QLineEdit *edtLocal = nullptr;
    QLineEdit *edtForeign = nullptr;
    QCheckBox *cbPluOnly = nullptr;
    QCheckBox *cbStkOnly = nullptr;
    QPushButton *Label11 = nullptr;  // "Advance"
    QWidget *Panel3 = nullptr;
    QPushButton *Label1 = nullptr;   // "Refresh data since:"
    QDateEdit *wwDBDateTimePicker1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    framework::filter::Extraction extractBalance(const framework::filter::ExtractChoices &choices);

private:
    void loadCurrencies();
    void setRangeDefaults();
    void calcFields(data::Dataset &row) const;

    TdlgStkBalFilterN(const std::shared_ptr<NewBalanceControls> &controls, QWidget *parent);

    bool m_refreshing = false;
};

}  // namespace stockbalance
