#pragma once

// Direct Firebird client calls for the schema scripts and the data generator.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/data/FirebirdStatus.h"

#include <ibase.h>

#include <vector>

// Thin wrappers over the Firebird client API for the schema scripts and the
// data generator: faster than the Qt driver for bulk loads, and able to run
// statements on a database without a Qt connection.
namespace db {

using data::firebirdStatusText;

// One attachment (user SYSDBA, UTF8) with one open transaction. Errors throw
// std::runtime_error naming the file. The destructor rolls back what was not
// committed and detaches.
class FbConnection {
public:
    // Writes::Async switches the database file to asynchronous page writes
    // (kept in its header) for bulk loads; Writes::Forced switches back.
    enum class Writes { Unchanged, Async, Forced };
    // pageBuffers > 0 sets this attachment's page cache (pages of 8 KB).
    explicit FbConnection(const QString &path, Writes writes = Writes::Unchanged, int pageBuffers = 0);
    ~FbConnection();
    FbConnection(const FbConnection &) = delete;
    FbConnection &operator=(const FbConnection &) = delete;

    // Runs one statement in the open transaction.
    void execute(const QString &sql);
    // Commits and starts a new transaction; prepared statements stay valid.
    void commitRetaining();
    // Commits the work and starts a fresh transaction.
    void commit();

    const QString &path() const { return m_path; }
    isc_db_handle *handle() { return &m_db; }
    isc_tr_handle *transaction() { return &m_tr; }
    [[noreturn]] void fail(const QString &what, const ISC_STATUS *status) const;

private:
    void start();

    QString m_path;
    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
};

// A prepared INSERT of the given columns. Set each column of a row in column
// order, then call insert(); every commitEvery rows the connection commits.
class FbInsert {
public:
    FbInsert(FbConnection &connection, const QString &table, const QStringList &columns,
             int commitEvery = 50000);
    ~FbInsert();
    FbInsert(const FbInsert &) = delete;
    FbInsert &operator=(const FbInsert &) = delete;

    FbInsert &text(const QString &value);
    FbInsert &number(double value);
    FbInsert &integer(qint64 value);
    FbInsert &timestamp(const QDateTime &value);
    FbInsert &date(const QDate &value) { return timestamp(QDateTime(value, QTime(0, 0))); }
    FbInsert &null();
    void insert();

    qint64 rows() const { return m_rows; }

private:
    XSQLVAR &next();

    FbConnection &m_connection;
    QString m_table;
    isc_stmt_handle m_stmt = 0;
    std::vector<char> m_sqlda;
    std::vector<QByteArray> m_buffers;
    std::vector<short> m_nulls;
    int m_column = 0;
    int m_commitEvery;
    qint64 m_rows = 0;
};

}  // namespace db
