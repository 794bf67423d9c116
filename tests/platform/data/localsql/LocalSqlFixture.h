#pragma once

// Three scratch Firebird databases for the local engine's tests: the
// application tables, the stock tables, and one database holding both, all
// filled with the same rows, and resolvers that name them as the filters do.

#include "platform/data/localsql/LocalSqlEngine.h"

#include <QStringList>
#include <QTemporaryDir>

namespace localsql_test {

class TwoDatabases {
public:
    TwoDatabases();
    ~TwoDatabases();

    // Connection names ending in "App" or "Mas" resolve to the application
    // database, names ending in "Stk"/"STK"/"Stock" (and the few others the
    // texts use) to the stock database.
    data::localsql::ConnectionResolver split() const;
    // Every name resolves to the database holding all tables.
    data::localsql::ConnectionResolver single() const;

    // Runs statements on the application, stock, or both sets of tables.
    void app(const QString &sql);
    void stk(const QString &sql);
    // Runs a statement on the stock database alone (its copy of the item master).
    void stkOnly(const QString &sql);

private:
    QTemporaryDir m_dir;
    QString m_appPath, m_stkPath, m_allPath;
    QStringList m_connections;
};

}  // namespace localsql_test
