#pragma once

// The statements this process sent to any database, for tests and
// benchmarks that check how many statements a walk needs, and what each read
// sent to its server, for benchmarks that fetch the same rows bare.

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

namespace data {

quint64 statementsSent();
void countStatement();

// One read as its server received it: the database's name as opened (a
// file path or host:path), the text as prepared and its positional values.
struct SentRead {
    QString database;
    QString text;
    QVariantList values;
};
// Called with every read sent while set, on the thread that sends it (reads
// ahead run on workers). Set it while no statement runs.
void setSentReadObserver(std::function<void(const SentRead &)> observer);
// Tells the observer, if one is set, what `query` (prepared and bound) is
// about to run; its database must have been opened through rememberDatabase.
void tellSentRead(const QSqlQuery &query);
// Notes which database an opened Qt connection is attached to.
void rememberDatabase(const QSqlDatabase &db);

}  // namespace data
