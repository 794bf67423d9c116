// The process-wide count of statements sent, and the reads told to an observer.
#include "platform/data/StatementCount.h"

#include <QAtomicInteger>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

#include <memory>

namespace data {

namespace {
QAtomicInteger<quint64> g_statements;

QMutex g_sentMutex;
std::shared_ptr<const std::function<void(const SentRead &)>> g_sentObserver;
// By driver: a query knows its driver, not its connection.
QHash<const QSqlDriver *, QString> g_databases;
}  // namespace

quint64 statementsSent() { return g_statements.loadRelaxed(); }

void countStatement() { g_statements.fetchAndAddRelaxed(1); }

void setSentReadObserver(std::function<void(const SentRead &)> observer)
{
    QMutexLocker lock(&g_sentMutex);
    g_sentObserver = observer ? std::make_shared<const std::function<void(const SentRead &)>>(std::move(observer))
                              : nullptr;
}

void tellSentRead(const QSqlQuery &query)
{
    std::shared_ptr<const std::function<void(const SentRead &)>> observer;
    QString database;
    {
        QMutexLocker lock(&g_sentMutex);
        if (!g_sentObserver)
            return;
        observer = g_sentObserver;
        database = g_databases.value(query.driver());
    }
    (*observer)({database, query.lastQuery(), query.boundValues()});
}

void rememberDatabase(const QSqlDatabase &db)
{
    // A driver freed and another made at its address is named again when it opens.
    QMutexLocker lock(&g_sentMutex);
    g_databases.insert(db.driver(), db.hostName().isEmpty() ? db.databaseName()
                                                            : db.hostName() + u':' + db.databaseName());
}

}  // namespace data
