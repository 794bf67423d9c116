#pragma once

// "Stock Balance Report (New)": a filter with its own connections that sums
// each item's stock rows of a store or region into wwQueryStkBal, through
// both databases or on the stock database alone ("W/o paradox settings")
// with its item-master copy, which the filter refreshes; and the report
// dialog dlgStkBalN that prints the rows by the chosen grouping.

#include "framework/filter/FamilyFilter.h"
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

class NewBalanceModule;

class TdlgStkBalFilterN : public framework::filter::FamilyFilter<NewBalanceModule, NewBalanceChoices> {
    Q_OBJECT
public:
    // Connects the three databases and opens the lists; with
    // WO_PARADOX_SETTING "T" refreshes the item-master copy from yesterday.
    // A database error of the connections propagates.
    explicit TdlgStkBalFilterN(QWidget *parent = nullptr);

    data::Dataset *wwQueryStkBal() const;

    // --- handlers --------------------------------------------------------
    void cbTotlCalcOnCloseUp();
    void cbPluOnlyClick();
    void cbStkOnlyClick();    // writes WO_PARADOX_SETTING
    void Label11Click();      // "Advance": the stock-only box, the refresh panel and the log
    void Label1Click(const QDate &since);  // "Refresh data since:"

    QComboBox *cbPeriod = nullptr;
    QComboBox *balanceStatus = nullptr;  // ComboBox3
    QComboBox *cbSort = nullptr;
    QComboBox *cbCostCalc = nullptr;
    QComboBox *cbTotlCalcOn = nullptr;
    QComboBox *cbGroup = nullptr;
    QLineEdit *edtLocal = nullptr;
    QLineEdit *edtForeign = nullptr;
    QCheckBox *cbPluOnly = nullptr;
    QCheckBox *cbStkOnly = nullptr;
    QPushButton *advance = nullptr;       // Label11: "Advance"
    QWidget *refreshPanel = nullptr;      // Panel3
    QPushButton *refreshSince = nullptr;  // Label1: "Refresh data since:"
    QDateEdit *since = nullptr;           // wwDBDateTimePicker1
    QPlainTextEdit *log = nullptr;        // Memo1

protected:
    // The balance statement of the choices and the figures of its rows;
    // captions period, sort, balance and cost base as their combos show them.
    framework::filter::ExtractionOf<NewBalanceChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    // The store's code, or "Region [<code>]".
    QString storeCaption(const framework::filter::StoreChoice &choice, const QString &shown) const override;
    framework::filter::FilterTexts filterTexts() const override;
    // The server's text and the statement.
    QString openErrorText(const QString &error, const QString &sql) const override;

private:
    void addChoices();
    void loadCurrencies();
    void setRangeDefaults();

    bool m_refreshing = false;
};

}  // namespace stockbalance
