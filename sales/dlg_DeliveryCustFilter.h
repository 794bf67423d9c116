#pragma once

// "Sales/Delivery Report By Customer": an Extract-then-filter dialog whose
// Extract opens the customers that have delivery lines in the period, the
// stores and the status (with their lines as detail and one row of sums),
// and whose OK narrows the customers by code, or by class and type, and
// prints them grouped by customer class or type.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/dlg_ExtractFilter.h"
#include "sales/SalesSql.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace sales {

class TdmDeliveryCustFilter;

inline constexpr const char *DeliveryCustTitle = "Sales/Delivery Report By Customer";

struct CustChoiceControls;

class TdlgDeliveryCustFilter : public framework::filter::TdlgExtractFilter {
    Q_OBJECT
public:
    explicit TdlgDeliveryCustFilter(QWidget *parent = nullptr);

    TdmDeliveryCustFilter &dm() const;
    int groupBy() const;  // 0 class, 1 type
    CustChoices custChoices(const framework::filter::ExtractChoices &base) const;

    // --- texts read by the report dialogs --------------------------------
    bool rangeDefaultsLoaded() const { return m_defaults.loaded(); }
    QString SortCaption;  // "Code" or "Description"
    double rebateRate = 0;  // the rate of the last Extract

    // --- controls --------------------------------------------------------
    QButtonGroup *rgStatus = nullptr;  // Inbox 0, Hold 1, Post 2, Trash 3
    QComboBox *cbCustSort = nullptr;   // "Customer Sort By"
    QComboBox *cbLedgerSort = nullptr; // "Ledger Sort By"
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *Edit1 = nullptr;        // "Rebate Rate % : "
    QComboBox *ComboBox1 = nullptr;    // "Group By"
    QCheckBox *cbCustOnly = nullptr;   // "Customer"

    void cbCustOnlyClick();
    framework::filter::Extraction extractCust(const framework::filter::ExtractChoices &choices);

private:
    TdlgDeliveryCustFilter(const std::shared_ptr<CustChoiceControls> &controls, QWidget *parent);

    framework::filter::RangeDefaults m_defaults;
};

}  // namespace sales
