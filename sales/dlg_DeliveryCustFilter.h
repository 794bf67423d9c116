#pragma once

// "Sales/Delivery Report By Customer": an Extract-then-filter dialog whose
// Extract opens the customers that have delivery lines in the period, the
// stores and the status (with their lines as detail and one row of sums),
// and whose OK narrows the customers by code, or by class and type, and
// prints them grouped by customer class or type.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/FamilyFilter.h"
#include "sales/SalesSql.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace sales {

class TdmDeliveryCustFilter;

inline constexpr const char *DeliveryCustTitle = "Sales/Delivery Report By Customer";

class TdlgDeliveryCustFilter : public framework::filter::FamilyFilter<TdmDeliveryCustFilter, CustChoices> {
    Q_OBJECT
public:
    explicit TdlgDeliveryCustFilter(QWidget *parent = nullptr);
    int groupBy() const;  // 0 class, 1 type
    CustChoices custChoices(const framework::filter::ExtractChoices &base) const;

    bool rangeDefaultsLoaded() const { return m_defaults.loaded(); }

    // --- controls --------------------------------------------------------
    QButtonGroup *rgStatus = nullptr;  // Inbox 0, Hold 1, Post 2, Trash 3
    QComboBox *cbCustSort = nullptr;   // "Customer Sort By"
    QComboBox *cbLedgerSort = nullptr; // "Ledger Sort By"
    QDateEdit *dateFrom = nullptr;     // "DateTimePicker1"
    QDateEdit *dateTo = nullptr;       // "DateTimePicker2"
    QLineEdit *rebate = nullptr;       // "Edit1": "Rebate Rate % : "
    QComboBox *grouping = nullptr;     // "ComboBox1": "Group By"
    QCheckBox *cbCustOnly = nullptr;   // "Customer"

    void cbCustOnlyClick();

protected:
    // The dates and the rebate rate are checked before the presence of lines.
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    // The captions "Sort", "DateFrom" and "DateTo".
    framework::filter::ExtractionOf<CustChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    QList<int> activeRanges() const override;

private:
    void addChoices(QWidget *box);

    framework::filter::RangeDefaults m_defaults;
};

}  // namespace sales
