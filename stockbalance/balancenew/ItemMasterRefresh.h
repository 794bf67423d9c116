#pragma once

// The refresh of the stock database's copy of the item master (MAS_STOCK),
// which the (New) balance reads when it runs on the stock database alone:
// every item-master row changed since a date is written by UPDATE OR INSERT,
// and copy rows whose item has left the item master are removed, so that
// both ways of running the report see the same items.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace session {
struct CurrentUser;
struct UserRestriction;
}  // namespace session

namespace data {
class Connection;
}

namespace stockbalance {

// The columns copied: every item column the report reads from the copy.
QStringList itemCopyColumns();

// "UPDATE OR INSERT INTO MAS_STOCK (<columns>) values (<values>)": texts
// through the quoting function, numbers in their shortest exact form (quoted
// too), null as NULL.
QString itemCopyUpsertSql(const QStringList &columns, const QVariantList &values);

// The user may write the copy: the entry's right (BALANN), no supplier login,
// no link restriction (a restricted user would write items outside the view).
bool mayRefreshItemCopy(const session::UserRestriction &restriction, bool holdsRight);
bool mayRefreshItemCopy();  // the current user

struct ItemRefreshResult {
    int changed = 0;    // item-master rows changed since the date
    int written = 0;    // of them, written to the copy
    int failed = 0;     // refused by the database (logged with its message)
    int removed = 0;    // copy rows whose item has left the item master
    bool interrupted = false;
};

struct ItemRefreshHooks {
    std::function<void(const QString &line)> log;  // the statement or the database's message
    // After each row: rows done, rows in all; false stops after that row,
    // keeping what was written.
    std::function<bool(int done, int total)> progress;
    int batchSize = 200;  // rows per transaction
};

// Whether the stock database holds a user table MAS_STOCK.
bool itemCopyTableExists(data::Connection &stock);

// Copies the rows of `items` (the application database) changed since
// `since` into the copy through `stock` (read-write). Each batch of rows is
// one transaction: a row the database refuses is logged and skipped (the
// statement leaves nothing), the others of the batch are committed. Raises
// data::DatabaseError when the copy table is missing or the item master
// cannot be read; nothing is written then.
ItemRefreshResult refreshItemCopy(data::Connection &items, data::Connection &stock, const QDate &since,
                                  const ItemRefreshHooks &hooks = {});

}  // namespace stockbalance
