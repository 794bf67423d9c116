#pragma once

// The stock card's data module: the item's figures in the chosen store, the
// store's document headers in the range, the item's document lines there
// (optionally with the portal's lines), the descriptions the lines look up,
// and the item's price levels and supplier links for the drill-down.

#include "enquiry/frame/dm_ItemEnquiry.h"
#include "enquiry/stockcard/StockCardRules.h"

#include <QDate>
#include <vector>

namespace enquiry {

const EnquiryScreen &stockCardScreen();

class TdmStockCardEnq : public TdmItemEnquiry {
    Q_OBJECT
public:
    explicit TdmStockCardEnq(QObject *parent = nullptr);

    data::Dataset *tblBrand = nullptr, *tblCategory = nullptr, *tblGroup = nullptr, *tblDepartment = nullptr;
    data::Dataset *tblMovement = nullptr;  // the item's figures in the store: one row or none
    data::Dataset *tblMLedger = nullptr;   // the store's document headers in the range
    data::Dataset *tblSLedger = nullptr;   // the stock card: the item's lines of the store in the range
    data::Dataset *qrySupplier = nullptr, *qryCustomer = nullptr;
    data::Dataset *qryPrice = nullptr, *qryPriceLevel = nullptr;  // price levels, opened by the drill-down
    data::Dataset *qryStockSupp = nullptr;                       // supplier links, opened by the drill-down

    QString BaseMovementSql, BaseHeaderSql, BaseLineSql;

    // The store whose point of view the billing marks take.
    void setStore(const QString &store) { m_store = store; }
    const QString &store() const { return m_store; }

    // Rebuilds the store figures, the headers and the lines for the store and
    // the range and opens them.
    void ChangeStore(const QString &store, const QDate &from, const QDate &to, bool sortByDate, bool portal);
    // Rebuilds and opens the lines alone (never with the portal's lines).
    void reopenLines(const QDate &from, const QDate &to, bool sortByDate);
    // The code list of a restricted level (1 brand ... 4 department) reads
    // only the linked codes.
    void restrictCodeList(int level, const QString &sql);

    // The lines as shown (filtered, in order), from the first to the last;
    // the position does not move.
    std::vector<CardLine> shownLines() const;
    // The balance in the store (0 without a row there).
    double storeBalance() const;
    CardItem currentItem() const;
    // The number pictures of the fields that the open datasets have.
    void setPictures();

private:
    QString m_store;
};

}  // namespace enquiry
