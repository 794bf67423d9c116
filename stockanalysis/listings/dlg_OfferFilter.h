#pragma once

// "Stock On Offer Filter": the offer prices of the item master (a price
// level, date or time limited offers, mix-and-match) within an item range.
// "OK" checks the choices, opens the price rows with their item's
// description, unit cost, offer cost and profit, and shows the listing.

#include "session/DataModule.h"
#include "framework/filter/ReportInputs.h"
#include "stockanalysis/listings/OfferListingSql.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace data {
class Dataset;
}  // namespace data

namespace framework {
class TLookupComboDg;
}  // namespace framework

namespace stockanalysis::listings {

// Not on the extract host: one item range and offer choices, no store, levels or Extract step; a restricted user's items are cut in its statement (offerRestrictionTerm).
class TdlgOfferFilter : public QDialog {
    Q_OBJECT
public:
    explicit TdlgOfferFilter(QWidget *parent = nullptr);
    ~TdlgOfferFilter() override;

    OfferChoices choices() const;
    // Checks the choices (stopping with the check's message), opens the
    // price rows and shows the listing modally.
    void BitBtn1Click();
    void cbSortChange();

    data::Dataset *qryStock = nullptr;       // the items: description, attribute, size, unit cost
    data::Dataset *qryPriceLevel = nullptr;
    data::Dataset *qryStore = nullptr;
    data::Dataset *qqryStock = nullptr;      // the item combos' list
    data::Dataset *qryStockPrice = nullptr;  // the listing's rows
    // What the last OK handed its listing: the captions "Sort" and
    // "PriceLevel", and the criteria.
    const framework::filter::ReportInputs &inputs() const { return m_inputs; }

    QCheckBox *cbPriceLevel = nullptr;
    framework::TLookupComboDg *cboPriceLevel = nullptr;
    QCheckBox *cbDateRange = nullptr;  // Date Range Activated
    QCheckBox *cbTimeRange = nullptr;  // Time Range Activated
    QCheckBox *cbMixMatch = nullptr;   // Mix && Match Stock
    framework::TLookupComboDg *LookupComboDg1 = nullptr;  // Sku Code from
    framework::TLookupComboDg *LookupComboDg2 = nullptr;  // to
    QComboBox *cbSort = nullptr;       // Stock Sort By
    QPushButton *BitBtn1 = nullptr;    // OK
    QPushButton *BitBtn2 = nullptr;    // Close

private:
    void calcFields(data::Dataset &row) const;
    void presetChoices();

    session::DataModule m_module;
    framework::filter::ReportInputs m_inputs;
};

}  // namespace stockanalysis::listings
