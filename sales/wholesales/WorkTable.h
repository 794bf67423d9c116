#pragma once

// The wholesales work table TMP_WQPLEDGER of the stock database: a user's
// rows are replaced by one row per extracted document and item, in one
// transaction, so a failure leaves that user's previous rows and other
// users' rows are never touched.

#include "sales/wholesales/WholeSalesSql.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace sales::wholesales {

// The item-master columns a row takes; rows of unknown items leave them unset.
struct Item {
    QString desc, group, department, category, brand, supplier, color, size;
};

struct Lookups {
    QHash<QString, Customer> customers;  // by customer code
    QHash<QString, Item> items;          // by link id
    QString cashCode;
};

// Customers by M_CODE (M_CLASS, M_TYPE, M_TERMS) and items by M_PLULINKID of the lists;
// of the item master, only the items `links` names (the extracted rows' items).
QHash<QString, Customer> customersOf(data::Dataset &list);
QHash<QString, Item> itemsOf(data::Dataset &list, const QSet<QString> &links);
// The items of the extracted rows (extractSql's S_PLULINKID), trimmed.
QSet<QString> linksOf(data::Dataset &extracted);

// Raises data::DatabaseError with a clear message when the table lacks its user column.
void checkWorkTable(data::Connection &stock);

// Replaces `user`'s rows with the rows of `extracted` (extractSql's columns);
// returns the number written. `progress` (row, count) is called per row.
int refillWorkTable(data::Connection &stock, const QString &user, data::Dataset &extracted, const Lookups &lookups,
                    const std::function<void(int, int)> &progress = {});

}  // namespace sales::wholesales
