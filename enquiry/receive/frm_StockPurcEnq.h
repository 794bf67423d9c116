#pragma once

// "Stock Receive History Enquiry": the item's levels, costs and last dates
// and its receiving lines in the chosen store within a date range.

#include "enquiry/frame/frm_ItemEnquiry.h"

class QCheckBox;

namespace data {
class DatasetModel;
}

namespace enquiry {

class TdmStockPurcEnq;

class TfrmStockPurcEnq : public ItemEnquiryOf<TdmStockPurcEnq> {
    Q_OBJECT
public:
    explicit TfrmStockPurcEnq(QWidget *parent = nullptr);

    void ChangeStore() override;

    ui::StripedGrid *wwDBGrid1 = nullptr;  // the receiving lines
    QCheckBox *CheckBoxCost = nullptr;     // never shown; follows ENQ_VIEW_COSTING

private:
    void buildHeader();
    void buildGrid();
    ::data::DatasetModel *m_lines = nullptr;
};

}  // namespace enquiry
