#pragma once

// The in-memory SQLite database of one local run: the copied tables and the
// query over them.

#include "platform/data/localsql/LocalPlan.h"

struct sqlite3;

namespace data::localsql {

// The tables copied into local databases by this process (tests check that
// a query is joined in memory instead).
quint64 tablesCopied();

class LocalStore {
public:
    explicit LocalStore(const QString &sql);
    ~LocalStore();
    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    // Creates t<index> with the used columns of the instance and fills it
    // from its server, applying the pushed conditions there.
    void copyTable(int index, const TableInstance &table, const LocalPlan &plan,
                   const QMap<QString, QVariant> &params);

    // Runs the local text and gives the rows, in the plan's output types, to the sink.
    void query(const QString &localSql, const QList<QVariant> &binds, const QList<Column> &outputs, RowSink &sink);

private:
    [[noreturn]] void fail(const QString &why) const;
    void exec(const char *sql);

    QString m_sql;
    sqlite3 *m_db = nullptr;
};

}  // namespace data::localsql
