#pragma once

// "Stock Movement Enquiry": the item's movement quantities and values in the
// chosen store for four periods, with stock lost and closing values.

#include "enquiry/frame/frm_ItemEnquiry.h"

class QCheckBox;

namespace enquiry {

class TdmStockMoveEnq;

class TfrmStockMoveEnq : public ItemEnquiryOf<TdmStockMoveEnq> {
    Q_OBJECT
public:
    explicit TfrmStockMoveEnq(QWidget *parent = nullptr);

    void ChangeStore() override;

    QWidget *Panel2 = nullptr;          // the movement table
    QCheckBox *CheckBoxCost = nullptr;  // never shown; ticked
    void CheckBoxCostClick();

private:
    void buildHeader();
    void buildMovementTable();
};

// The rows of the movement table: caption, quantity and value fields of the
// month columns, and of the year columns.
struct MovementTableRow {
    const char *caption;
    const char *quantity, *amount;           // month to date (tblMovement) and last month (LMTH)
    const char *yearQuantity, *yearAmount;   // year to date (tblMovement) and last year (LYR)
};
extern const MovementTableRow movementTableRows[15];

}  // namespace enquiry
