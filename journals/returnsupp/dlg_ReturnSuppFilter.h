#pragma once

// Returns by supplier: an Extract-then-filter dialog whose extraction sums
// the returned lines per supplier and item, narrowed on OK by a supplier or
// an item range, and its report dialog grouped by supplier.

#include "framework/dlg_Report.h"
#include "framework/filter/FamilyFilter.h"
#include "journals/dm_StockJournal.h"
#include "journals/returnsupp/ReturnSuppSql.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;

namespace journals {

// The journal data module with the extracted rows and the item lists.
class ReturnSuppModule : public TdmStockJournal {
    Q_OBJECT
public:
    ReturnSuppModule();
    ~ReturnSuppModule() override;

    data::Dataset *tblStockR = nullptr;      // the item range's list
    data::Dataset *tblItems = nullptr;       // descriptions of the rows, by link id
    data::Dataset *qryReturnSupp = nullptr;  // one row per supplier and item
};

class TdlgReturnSuppFilter : public framework::filter::FamilyFilter<ReturnSuppModule, ReturnSuppChoices> {
    Q_OBJECT
public:
    // Supplier range first, then the item range.
    enum Range { SupplierRange = 0, SkuRange = 1 };

    explicit TdlgReturnSuppFilter(QWidget *parent = nullptr);

    ReturnSuppChoices choices() const;  // region stores unread
    void cbSkuFilterClick();

    // --- controls --------------------------------------------------------
    QGroupBox *status = nullptr;      // "rgStatus": Inbox, Hold, Post, Trash
    QDateEdit *dateFrom = nullptr, *dateTo = nullptr;
    QLineEdit *refFrom = nullptr, *refTo = nullptr;
    QGroupBox *sortOrder = nullptr;   // "rgSortOrder": Quantity, Total Cost
    QGroupBox *sortOption = nullptr;  // "rgSortOption": Descending, Ascending
    QCheckBox *cbSkuFilter = nullptr;

protected:
    // The query and the captions "Store", "Date" and "Sort".
    framework::filter::ExtractionOf<ReturnSuppChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    QList<int> activeRanges() const override;

private:
    void addChoices(QWidget *box);
};

class TdlgReturnSuppDoc : public framework::TdlgReport {
    Q_OBJECT
public:
    TdlgReturnSuppDoc(ReturnSuppModule &module, const framework::filter::ReportInputs &inputs);
};

}  // namespace journals
