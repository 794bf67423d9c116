#pragma once

// The window-free rules of the serial number enquiry: the names shown for
// document, serial and document-status codes, the serial-state filter and
// the texts of its rebuilt queries. Table-tested without windows.

#include <QString>
#include <QStringList>

namespace enquiry::serial {

// R Receiving, O Transfer, D Delivery, E Return Out, A Adjustment, T Stock
// Take; any other code: empty.
QString documentName(const QString &code);
// F Available, T Not Available, L Write Off; any other code: empty.
QString serialStatusName(const QString &code);
// P Post, H Hold, T Trash; any other code: empty.
QString documentStatusName(const QString &code);

// The items of the "SN Status" combo and the filter each gives ("" for Show All).
const QStringList &serialStates();
QString serialStateFilter(int index);

// The item's figures at the default store (a detail through :m_plulinkid).
QString movementSql(const QString &defaultStore);
// The serial numbers of the item at a store (a detail of the item's store
// row through :S_PLULINKID), in serial order.
QString serialsSql(const QString &store);
// The design texts the window starts from.
extern const char *const LedgerDesignSql;
extern const char *const SalesDesignSql;
// The documents that carried one serial number of an item.
QString ledgerSql(const QString &design, const QString &pluLinkId, const QString &serial);
// The item's point-of-sale lines at a store that carry a serial number.
QString salesSql(const QString &design, const QString &pluLinkId, const QString &store);

}  // namespace enquiry::serial
