// Thin wrappers over the Firebird client API: attachments, transactions and bulk statements.

#include "db/FirebirdApi.h"

#include <cstring>
#include <ctime>
#include <stdexcept>

namespace db {

// Loads rows and runs statements through Firebird's C API. A connection attaches and starts a
// transaction in its constructor, and its commits leave one open for the next statement. An insert
// object borrows the connection's handles, so it must be used and destroyed while the connection
// lives. Its setters fill one buffer per column, point the descriptor area at it and advance a
// column cursor, which insert() checks and resets before executing the row. Failed statements and
// commits are thrown with the server's status text.
FbConnection::FbConnection(const QString &path, Writes writes, int pageBuffers) : m_path(path)
{
    ISC_STATUS_ARRAY status{};
    const QByteArray file = path.toUtf8();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    // Each entry is a tag, one length byte and the value, so "UTF8" is stored as the tag, 4 and
    // the four letters. The single length byte limits a value to 255 bytes.
    const auto addText = [&dpb](char tag, const QByteArray &value) {
        dpb.append(tag);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    addText(char(isc_dpb_user_name), "SYSDBA");
    addText(char(isc_dpb_lc_ctype), "UTF8");
    // Unchanged adds no entry at all, which leaves the setting in the file's header as it is.
    if (writes != Writes::Unchanged) {
        dpb.append(char(isc_dpb_force_write));
        dpb.append(char(1));
        dpb.append(char(writes == Writes::Forced ? 1 : 0));
    }
    if (pageBuffers > 0) {
        dpb.append(char(isc_dpb_num_buffers));
        dpb.append(char(4));
        // The number goes in low byte first, whatever the machine's own order: 1000 (0x3E8) is
        // stored as E8 03 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            dpb.append(char((pageBuffers >> shift) & 0xFF));
    }
    if (isc_attach_database(status, short(file.size()), file.constData(), &m_db, short(dpb.size()),
                            dpb.constData()))
        throw std::runtime_error(
            QStringLiteral("Cannot open database %1: %2").arg(path, firebirdStatusText(status)).toStdString());
    start();
}

FbConnection::~FbConnection()
{
    ISC_STATUS_ARRAY status{};
    // The rollback has to come first, because Firebird refuses to detach while a transaction is
    // active. The status is not looked at, since a destructor must not throw.
    if (m_tr)
        isc_rollback_transaction(status, &m_tr);
    if (m_db)
        isc_detach_database(status, &m_db);
}

void FbConnection::fail(const QString &what, const ISC_STATUS *status) const
{
    throw std::runtime_error(
        QStringLiteral("Database %1: %2\n%3").arg(m_path, what, firebirdStatusText(status)).toStdString());
}

void FbConnection::start()
{
    ISC_STATUS_ARRAY status{};
    if (isc_start_transaction(status, &m_tr, 1, &m_db, 0, nullptr))
        fail(QStringLiteral("cannot start a transaction"), status);
}

void FbConnection::execute(const QString &sql)
{
    ISC_STATUS_ARRAY status{};
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_execute_immediate(status, &m_db, &m_tr, 0, text.constData(), SQL_DIALECT_V6, nullptr))
        fail(QStringLiteral("statement failed: ") + sql, status);
}

void FbConnection::commitRetaining()
{
    ISC_STATUS_ARRAY status{};
    if (isc_commit_retaining(status, &m_tr))
        fail(QStringLiteral("commit failed"), status);
}

// Unlike commitRetaining(), this ends the transaction context, so later statements run in a new
// one. If the commit fails, fail() throws before m_tr is cleared and the destructor still has the
// old transaction to roll back.
void FbConnection::commit()
{
    ISC_STATUS_ARRAY status{};
    if (isc_commit_transaction(status, &m_tr))
        fail(QStringLiteral("commit failed"), status);
    m_tr = 0;
    start();
}

FbInsert::FbInsert(FbConnection &connection, const QString &table, const QStringList &columns,
                   int commitEvery)
    : m_connection(connection), m_table(table), m_commitEvery(commitEvery)
{
    const int n = int(columns.size());
    // XSQLDA ends in an array with one entry per column, so its size depends on n; it lives in a
    // zeroed byte vector that is cast wherever it is needed.
    m_sqlda.assign(XSQLDA_LENGTH(n), 0);
    auto *da = reinterpret_cast<XSQLDA *>(m_sqlda.data());
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    da->sqld = short(n);
    // Both vectors are sized once, here. The descriptors keep pointers into m_nulls, so resizing
    // it later would leave them dangling.
    m_buffers.resize(n);
    m_nulls.assign(n, 0);

    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    ISC_STATUS_ARRAY status{};
    if (isc_dsql_allocate_statement(status, connection.handle(), &m_stmt) ||
        isc_dsql_prepare(status, connection.transaction(), &m_stmt, 0, sql.constData(), SQL_DIALECT_V6,
                         nullptr))
        connection.fail(QStringLiteral("cannot prepare ") + QString::fromUtf8(sql), status);
}

FbInsert::~FbInsert()
{
    ISC_STATUS_ARRAY status{};
    if (m_stmt)
        isc_dsql_free_statement(status, &m_stmt, DSQL_drop);
}

// Prepares the current column's entry but does not advance; the setter does that when it takes the
// buffer. The null marker is cleared because the previous row may have set it.
XSQLVAR &FbInsert::next()
{
    auto *da = reinterpret_cast<XSQLDA *>(m_sqlda.data());
    if (m_column >= da->sqld)
        throw std::runtime_error(
            QStringLiteral("Too many values for one row of %1").arg(m_table).toStdString());
    XSQLVAR &var = da->sqlvar[m_column];
    m_nulls[m_column] = 0;
    var.sqlind = &m_nulls[m_column];
    var.sqlscale = 0;
    var.sqlsubtype = 0;
    return var;
}

FbInsert &FbInsert::text(const QString &value)
{
    XSQLVAR &var = next();
    QByteArray &buffer = m_buffers[m_column++];
    buffer = value.toUtf8();
    // Adding 1 to a type code tells Firebird that the column may be null and that sqlind is to be
    // read; the other setters do the same.
    var.sqltype = SQL_TEXT + 1;
    // The length counts UTF-8 bytes, not characters: "é" counts as 2.
    var.sqllen = short(buffer.size());
    var.sqldata = buffer.data();
    return *this;
}

FbInsert &FbInsert::number(double value)
{
    XSQLVAR &var = next();
    QByteArray &buffer = m_buffers[m_column++];
    buffer.resize(sizeof(double));
    std::memcpy(buffer.data(), &value, sizeof value);
    var.sqltype = SQL_DOUBLE + 1;
    var.sqllen = sizeof(double);
    var.sqldata = buffer.data();
    return *this;
}

FbInsert &FbInsert::integer(qint64 value)
{
    XSQLVAR &var = next();
    QByteArray &buffer = m_buffers[m_column++];
    buffer.resize(sizeof(qint64));
    std::memcpy(buffer.data(), &value, sizeof value);
    var.sqltype = SQL_INT64 + 1;
    var.sqllen = sizeof(qint64);
    var.sqldata = buffer.data();
    return *this;
}

FbInsert &FbInsert::timestamp(const QDateTime &value)
{
    XSQLVAR &var = next();
    QByteArray &buffer = m_buffers[m_column++];
    std::tm tm{};
    const QDate d = value.date();
    const QTime t = value.time();
    // std::tm counts years from 1900 and months from 0, so 5 March 2024 becomes 124, 2, 5.
    // Milliseconds are dropped.
    tm.tm_year = d.year() - 1900;
    tm.tm_mon = d.month() - 1;
    tm.tm_mday = d.day();
    tm.tm_hour = t.hour();
    tm.tm_min = t.minute();
    tm.tm_sec = t.second();
    ISC_TIMESTAMP stamp;
    isc_encode_timestamp(&tm, &stamp);
    buffer.resize(sizeof stamp);
    std::memcpy(buffer.data(), &stamp, sizeof stamp);
    var.sqltype = SQL_TIMESTAMP + 1;
    var.sqllen = sizeof stamp;
    var.sqldata = buffer.data();
    return *this;
}

FbInsert &FbInsert::null()
{
    XSQLVAR &var = next();
    // An indicator of -1 marks the value as null. The cursor has already moved on here, hence the
    // m_column - 1 below.
    m_nulls[m_column++] = -1;
    var.sqltype = SQL_TEXT + 1;
    var.sqllen = 0;
    var.sqldata = m_buffers[m_column - 1].data();
    return *this;
}

void FbInsert::insert()
{
    auto *da = reinterpret_cast<XSQLDA *>(m_sqlda.data());
    if (m_column != da->sqld)
        throw std::runtime_error(QStringLiteral("A row of %1 has %2 values for %3 columns")
                                     .arg(m_table)
                                     .arg(m_column)
                                     .arg(da->sqld)
                                     .toStdString());
    // Reset before executing, so that after a rejected row the next setter starts again at the
    // first column.
    m_column = 0;
    ISC_STATUS_ARRAY status{};
    if (isc_dsql_execute(status, m_connection.transaction(), &m_stmt, SQL_DIALECT_V6, da))
        m_connection.fail(QStringLiteral("insert into %1 failed").arg(m_table), status);
    // With 50000, rows 50000, 100000 and so on trigger a commit. Rows after the last multiple stay
    // uncommitted until the caller commits, and the connection's destructor rolls them back
    // otherwise. The interval is a divisor and must not be 0.
    if (++m_rows % m_commitEvery == 0)
        m_connection.commitRetaining();
}

}  // namespace db
