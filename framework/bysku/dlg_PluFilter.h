#pragma once

// The filter of the reports by SKU over the Extract-then-filter base:
// "Extract" sums the period's lines per item into the user's work table (one
// transaction, with progress and "Stop"), "OK" narrows the work table by the
// code ranges and shows the report dialog of the Group By choice.

#include "framework/filter/FamilyFilter.h"
#include "framework/bysku/PluSummary.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace framework {
class TLookupComboDg;
}  // namespace framework

namespace framework::bysku {

class TdmPluFilter;

// The ranges of the "Filter" panel, in panel order.
enum PluRange { SkuRange, BrandRange, CategoryRange, GroupRange, DepartmentRange, DefaultSupplierRange };

class TdlgPluFilter : public framework::filter::FamilyFilter<TdmPluFilter, PluChoices> {
    Q_OBJECT
public:
    // Creates the lookup data module, starts reading the item master and
    // builds the user's work table empty; a database or folder error propagates.
    explicit TdlgPluFilter(PluJournal journal, QWidget *parent = nullptr);
    ~TdlgPluFilter() override;

    PluChoices choices() const;  // as the controls hold them (region stores unread)
    data::WorkTable &workTable() const { return *m_table; }

    // --- controls ------------------------------------------------------------
    QDateEdit *dateFrom = nullptr;  // "wwDBDateTimePicker1"
    QDateEdit *dateTo = nullptr;    // "wwDBDateTimePicker2"
    QComboBox *grouping = nullptr;  // "wwDBComboBox1": Group By
    QRadioButton *rbInbox = nullptr, *rbHold = nullptr, *rbPost = nullptr, *rbTrash = nullptr;
    // The extra range, where the journal has one: "CheckBox1" and its ends.
    QCheckBox *extraTick = nullptr;
    framework::TLookupComboDg *extraFrom = nullptr;
    framework::TLookupComboDg *extraTo = nullptr;
    QComboBox *cbPriceLevel = nullptr;  // where the journal has price levels
    QCheckBox *skuOnly = nullptr;       // "CheckBox3": Sku Code
    QLineEdit *Edit1 = nullptr;      // rows copied
    QLineEdit *Edit2 = nullptr;      // rows to copy
    QPushButton *btnStop = nullptr;  // stops a running copy

    // --- handlers ------------------------------------------------------------
    void CheckBox1Click();
    void CheckBox3Click();

protected:
    // Sums the period's lines into the work table; the captions "Store",
    // "Date" and "Status" of the report's header.
    framework::filter::ExtractionOf<PluChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    QList<int> activeRanges() const override;
    void done(int result) override;

private:
    void addChoices(QWidget *box);
    void openLists();
    void applySupplierLogin();
    void showLastSku();
    const PluItems &items();  // the item master indexed once it is read

    std::unique_ptr<data::WorkTable> m_table;
    PluItems m_items;
    bool m_itemsIndexed = false;
    bool m_copying = false;
    bool m_stop = false;
};

// The catalogue's window factory of a journal by SKU (shown modally).
void showPluFilter(const PluJournal &journal);

}  // namespace framework::bysku
