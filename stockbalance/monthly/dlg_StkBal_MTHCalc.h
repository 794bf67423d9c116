#pragma once

// "Stock Balance - MONTHLY | Data Calc": one button per movement kind that
// sums the kind's documents of a date range per store into the month of the
// range, and the three Register.ini settings the kinds use.

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace stockbalance::monthly {

class TdlgStkBal_MTHFilter;
struct CalcChoices;
struct MonthKind;

class TdlgStkBal_MTHCalc : public QDialog {
    Q_OBJECT
public:
    // Works through the monthly window's stock connection and store list.
    explicit TdlgStkBal_MTHCalc(TdlgStkBal_MTHFilter &owner, QWidget *parent = nullptr);

    QDateEdit *wwDBDateTimePicker1 = nullptr;  // Date FROM
    QDateEdit *wwDBDateTimePicker2 = nullptr;  // TO
    QCheckBox *cbStore = nullptr;
    QComboBox *wwDBLookupCombo1 = nullptr;
    QLineEdit *Edit1 = nullptr;  // Return -> OWN USE
    QLineEdit *Edit2 = nullptr;  // Return -> DAMAGE
    QLineEdit *Edit3 = nullptr;  // HQ Store
    QPushButton *cxButton11 = nullptr;  // SAVE
    QPlainTextEdit *MemoSQL = nullptr;
    QPlainTextEdit *MemoLOG = nullptr;
    QList<QPushButton *> kindButtons;

    // Runs one kind; false when it wrote nothing (refused, or failed and rolled back).
    bool runKind(const MonthKind &kind);
    void cxButton11Click();  // SAVE
    CalcChoices choices() const;

private:
    void buildControls();
    QString registerIni() const;

    TdlgStkBal_MTHFilter &m_owner;
    bool m_running = false;
};

}  // namespace stockbalance::monthly
