#pragma once

// "Supplier Return History Enquiry": the items one at a time with their
// figures at the default store and their return-outwards lines in a date
// range, narrowed on request to a store and to a supplier.

#include "enquiry/frame/dm_ItemEnquiry.h"
#include "enquiry/frame/frm_ItemEnquiry.h"

class QCheckBox;
class QComboBox;

namespace data {
class DatasetModel;
}

namespace enquiry {

const EnquiryScreen &suppReturnScreen();

class TdmSuppReturnEnq : public TdmItemEnquiry {
    Q_OBJECT
public:
    explicit TdmSuppReturnEnq(QObject *parent = nullptr);

    data::Dataset *qrySupplier = nullptr;
    data::Dataset *tblMovement = nullptr;  // the item's figures at the default store
    data::Dataset *tblMLedger = nullptr;   // the return headers of the range
    data::Dataset *tblSLedger = nullptr;   // the item's lines, filtered to returns
};

class TfrmSuppReturnEnq : public ItemEnquiryOf<TdmSuppReturnEnq> {
    Q_OBJECT
public:
    explicit TfrmSuppReturnEnq(QWidget *parent = nullptr);

    // The "Search" button: rebuilds the store figures and the lines.
    void ChangeStore() override;

    QCheckBox *cbStore = nullptr;
    QComboBox *wwDBLookupCboStore = nullptr;
    QCheckBox *cbSupplier = nullptr;
    QComboBox *wwDBLookupCboSupplier = nullptr;
    ui::StripedGrid *wwDBGrid1 = nullptr;

private:
    void buildHeader();
    void buildBody();
    void SetDisplayFormats();
    ::data::DatasetModel *m_lines = nullptr;
    QString m_defaultStore;
};

}  // namespace enquiry
