#pragma once

// A query's result as a dataset keeps it: its columns described once, its
// rows fetched into a value store (a dataset's read, and a read ahead on a
// worker thread).

#include "platform/data/ValueStore.h"
#include "platform/data/localsql/LocalSqlEngine.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <functional>
#include <vector>

class QSqlQuery;

namespace data {

// Bytes a character takes in the connection's character set.
int bytesPerChar(const QSqlDatabase &db);

struct FetchColumns {
    QList<localsql::Column> columns;
    std::vector<bool> isChar, isText;  // per column, for the fetch loop
};
FetchColumns describeColumns(const QSqlRecord &record, int perChar);

// Appends the rows of the executed query to `values` (its columns those of
// `columns`); `progress` is told the rows appended so far every
// kReadProgressRows rows and may throw to stop. Returns the store's rows;
// `failure` tells whether the fetch failed.
size_t fetchRows(QSqlQuery &query, const FetchColumns &columns, ValueStore &values, QSqlError &failure,
                 const std::function<void(qint64)> &progress = {});
// The same with the query's rows fetched on a worker and their values made
// on another (localsql::RowsAhead), while this thread stores them: for a
// read on a thread of its own, whose rows are many. Takes the query over.
size_t fetchRowsAhead(QSqlQuery query, const FetchColumns &columns, ValueStore &values, QSqlError &failure,
                      const std::function<void(qint64)> &progress = {});

}  // namespace data
