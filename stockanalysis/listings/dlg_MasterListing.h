#pragma once

// The filters of the inactive, expire and package listings of the item
// master: a few choices, "OK" (the listing's query and its report dialog)
// and "Close". No Extract step and no client-side filter.

#include "session/DataModule.h"
#include "framework/filter/ReportInputs.h"
#include "stockanalysis/listings/MasterListingSql.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace data {
class Dataset;
}  // namespace data

namespace stockanalysis::listings {

enum class MasterListing { Inactive, Expire, Package };

// Not on the extract host: a few choices over the item master, no store, ranges or Extract step; a restricted user's items are cut in its statement (listingRestrictionTerm).
class TdlgMasterListingFilter : public QDialog {
    Q_OBJECT
public:
    explicit TdlgMasterListingFilter(MasterListing listing, QWidget *parent = nullptr);
    ~TdlgMasterListingFilter() override;

    // Builds the statement from the choices, opens the listing and shows its
    // report dialog modally. A database error is raised; the filter stays.
    void BitBtn1Click();
    QString statement() const;  // the statement the choices give now

    data::Dataset *qryStock = nullptr;
    data::Dataset *qryStockHM = nullptr;  // package listing: the components of the current item
    // What the last OK handed its listing: the captions "Sort", the expire
    // listing's "Before" and "Included", the package listing's "Type", and
    // the criteria.
    const framework::filter::ReportInputs &inputs() const { return m_inputs; }

    QComboBox *cbSort = nullptr;         // "Stock Sort By"
    QSpinBox *SpinEdit1 = nullptr;       // expire: days
    QCheckBox *CheckBox1 = nullptr;      // expire: "Include Expired Stock"
    QComboBox *ComboBox1 = nullptr;      // package type
    QPushButton *BitBtn1 = nullptr;      // OK
    QPushButton *BitBtn2 = nullptr;      // Close

protected:
    void showEvent(QShowEvent *event) override;

private:
    ListingSort sort() const;

    MasterListing m_listing;
    session::DataModule m_module;
    framework::filter::ReportInputs m_inputs;
};

}  // namespace stockanalysis::listings
