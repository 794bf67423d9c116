#pragma once

// The receive-history enquiry's data module: the item's figures in the
// chosen store and its receiving lines there within the date range.

#include "enquiry/frame/dm_ItemEnquiry.h"

#include <QDate>

namespace enquiry {

const EnquiryScreen &stockPurcScreen();

class TdmStockPurcEnq : public TdmItemEnquiry {
    Q_OBJECT
public:
    explicit TdmStockPurcEnq(QObject *parent = nullptr);

    data::Dataset *tblSupplier = nullptr;
    data::Dataset *tblMovement = nullptr;  // the item's figures in the store
    data::Dataset *tblMLedger = nullptr;   // the store's receiving headers in the range
    data::Dataset *tblSLedger = nullptr;   // the item's receiving lines

    QStringList BaseMovementSql, BaseHeaderSql, BaseLineSql;

    // Rebuilds the three queries for the store and the dates and opens them.
    void ChangeStore(const QString &store, const QDate &from, const QDate &to);

private:
    void DataModuleCreate();
};

// The store- and date-bound texts (S the quoted store, F and T the quoted dates).
QString receiveMovementSql(const QString &base, const QString &store);
QString receiveHeaderSql(const QString &base, const QString &store, const QDate &from, const QDate &to);
QString receiveLineSql(const QString &base, const QString &store, const QDate &from, const QDate &to);

// The status combo: H "Hold", P "Post", T "Trash"; other codes as they are.
QString statusName(const QString &code);

}  // namespace enquiry
