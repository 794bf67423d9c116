#pragma once

// The movement enquiry's data module: the item's current, last-month and
// last-year movement rows in the chosen store, with their computed figures.

#include "enquiry/frame/dm_ItemEnquiry.h"

namespace enquiry {

// The screen's configuration of the frame.
const EnquiryScreen &stockMoveScreen();

class TdmStockMoveEnq : public TdmItemEnquiry {
    Q_OBJECT
public:
    explicit TdmStockMoveEnq(QObject *parent = nullptr);

    data::Dataset *tblMovement = nullptr;      // Stk_Movement
    data::Dataset *tblMovementLMTH = nullptr;  // Stk_Movement_LMth
    data::Dataset *tblMovementLYR = nullptr;   // Stk_Movement_LYr

    // The design texts, kept for every store change.
    QStringList BaseMovementSql, BaseMonthSql, BaseYearSql;

    // Rebuilds the three queries for the store and opens them.
    void ChangeStore(const QString &store);

    void tblMovementCalcFields(data::Dataset &d);
    void tblMovementLMTHCalcFields(data::Dataset &d);
    void tblMovementLYRCalcFields(data::Dataset &d);

private:
    bool currentItemCounted() const;
    void DataModuleCreate();
};

// The design text of a movement query: "Select <columns> From <table> where S_PluLinkID=:M_PluLinkID".
QStringList movementSql(const QStringList &columns, const QString &table);
// A store-bound text: the design text and " and S_Store = " + the quoted store.
QStringList movementStoreSql(const QStringList &base, const QString &store);

}  // namespace enquiry
