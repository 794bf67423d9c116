// The in-memory SQLite copies of one local run and the query over them.

#include "platform/data/localsql/LocalStore.h"

#include "platform/data/StatementCount.h"
#include "platform/data/localsql/ServerRows.h"
#include "platform/data/localsql/SqlWriter.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <sqlite3.h>
#include <vector>

namespace data::localsql {

namespace {

// Sets the column type of the copy, and so the affinity SQLite applies to what is stored. Dates
// and timestamps fall to the default and live as text: bindValue writes them so, and readValue
// parses them back when the output type asks for it.
const char *localType(const SourceColumn &c)
{
    switch (c.type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return "INTEGER";
    case QMetaType::Double:
        return "REAL";
    default:
        return "TEXT";
    }
}

// Finalizes the statement on every way out of the scope, also when fail() throws midway.
// Finalizing a null pointer does nothing, so a failed prepare needs no case of its own.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Chooses the binding by the variant's own type, not the column's. Indexes count from 1, hence the
// i + 1 in both callers. Texts are bound as SQLITE_TRANSIENT because their UTF-8 bytes are gone
// before the statement steps, so SQLite has to take its own copy.
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    case QMetaType::QDate:
        v.toDate().isValid() ? (void)sqlite3_bind_text(stmt, index, localDateText(v.toDate()).toUtf8().constData(), -1,
                                                        SQLITE_TRANSIENT)
                             : (void)sqlite3_bind_null(stmt, index);
        return;
    case QMetaType::QDateTime:
        sqlite3_bind_text(stmt, index, localDateTimeText(v.toDateTime()).toUtf8().constData(), -1, SQLITE_TRANSIENT);
        return;
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

// A QDate uses only the first ten characters, so a timestamp text gives its day. A QDateTime is
// tried with its milliseconds first; a text of the day alone does not match that form and becomes
// midnight.
QVariant temporalValue(const QString &text, QMetaType::Type type)
{
    if (type == QMetaType::QDate)
        return QDate::fromString(text.left(10), Qt::ISODate);
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    return dt;
}

// Converting a local date text costs a parse and a time-zone lookup per
// value; a result's dates repeat, so each distinct text is converted once.
using TemporalCache = QHash<QByteArray, QVariant>;

QVariant readValue(sqlite3_stmt *stmt, int i, QMetaType::Type type, TemporalCache &temporals)
{
    // A null keeps the output's type, so the receiver sees a null integer or a null date rather
    // than an untyped value.
    if (sqlite3_column_type(stmt, i) == SQLITE_NULL)
        return QVariant(QMetaType(type));
    const auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    };
    switch (type) {
    case QMetaType::Int:
        return int(sqlite3_column_int64(stmt, i));
    case QMetaType::LongLong:
        return qlonglong(sqlite3_column_int64(stmt, i));
    case QMetaType::Double:
        return sqlite3_column_double(stmt, i);
    case QMetaType::Bool:
        return sqlite3_column_int64(stmt, i) != 0;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // The text is fetched before its length: the fetch may convert the stored value, and the
        // length counts the converted bytes.
        const char *raw = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        // The first byte tells the two types apart. One cache serves all columns of the result,
        // and the same text is a QDate in one column and a QDateTime in another.
        QByteArray key(1, char(type == QMetaType::QDate));
        key.append(raw, sqlite3_column_bytes(stmt, i));
        auto it = temporals.constFind(key);
        if (it == temporals.constEnd())
            it = temporals.insert(key, temporalValue(text(), type));
        return *it;
    }
    default:
        return text();
    }
}

// fb_div(a, b, mode): a / b as the server computes it. Mode -1: integer
// division; -2: floating point; n >= 0: decimal quotient truncated to n
// decimals. A zero divisor is an error, as on the server.
void fbDiv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The null check comes before the divisor's, so NULL / 0 is null and no error. Otherwise 7 and
    // 2 give 3 in mode -1 and 3.5 in mode -2, while 2 and 3 in mode 2 give 0.66.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int mode = sqlite3_value_int(argv[2]);
    if (mode == -1) {
        const sqlite3_int64 divisor = sqlite3_value_int64(argv[1]);
        if (divisor == 0) {
            sqlite3_result_error(ctx, "Integer divide by zero", -1);
            return;
        }
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) / divisor);
        return;
    }
    const double divisor = sqlite3_value_double(argv[1]);
    if (divisor == 0.0) {
        sqlite3_result_error(ctx, mode == -2 ? "Floating-point divide by zero" : "Integer divide by zero", -1);
        return;
    }
    const double q = sqlite3_value_double(argv[0]) / divisor;
    sqlite3_result_double(ctx, mode >= 0 ? truncateToScale(q, mode) : q);
}

// fb_trunc(x, scale)
void fbTrunc(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, truncateToScale(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

// Atomic, so that stores on different threads can count at once; relaxed order is enough, as no
// other data depends on the number.
QAtomicInteger<quint64> g_tablesCopied;

}  // namespace

quint64 tablesCopied() { return g_tablesCopied.loadRelaxed(); }

LocalStore::LocalStore(const QString &sql) : m_sql(sql)
{
    if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
        fail(QStringLiteral("cannot open the local database"));
    // SQLite's LIKE ignores the case of ASCII letters unless told otherwise.
    exec("PRAGMA case_sensitive_like = ON");
    // Sorts of large groupings stay in memory rather than in temporary files.
    exec("PRAGMA temp_store = MEMORY");
    // Functions belong to the connection, so each store registers them before its first query.
    // Being deterministic, a call with constant arguments may be computed once instead of per row.
    sqlite3_create_function(m_db, "fb_div", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fbDiv, nullptr, nullptr);
    sqlite3_create_function(m_db, "fb_trunc", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fbTrunc, nullptr, nullptr);
}

LocalStore::~LocalStore()
{
    // Closing fails while a statement is open. The Statement objects are locals of copyTable and
    // query, so they are gone by now.
    sqlite3_close(m_db);
}

void LocalStore::fail(const QString &why) const
{
    // Both texts go into one arg() call: the reason may hold a "%1" of its own, which a second,
    // chained arg() would replace.
    throw LocalSqlError(QStringLiteral("Cross-database query failed: %1:\n%2").arg(why, m_sql).toStdString());
}

void LocalStore::exec(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied and freed before fail() throws.
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        fail(message);
    }
}

// Makes the local table, writes the server's text, then moves the rows over through one prepared
// insert. The column lists and marks all follow the order of table.used, so position i means the
// same column in the SELECT, the table and the INSERT.
void LocalStore::copyTable(int index, const TableInstance &table, const LocalPlan &plan,
                           const QMap<QString, QVariant> &params)
{
    QStringList serverColumns, localColumns, marks;
    for (int c : table.used) {
        const SourceColumn &col = table.columns[c];
        serverColumns << QStringLiteral("T.") + col.name;
        localColumns << QStringLiteral("\"%1\" %2").arg(col.name, QLatin1String(localType(col)));
        marks << QStringLiteral("?");
    }
    g_tablesCopied.fetchAndAddRelaxed(1);
    exec(QStringLiteral("CREATE TABLE t%1 (%2)").arg(index).arg(localColumns.join(QStringLiteral(", "))).toUtf8().constData());

    // Writing the conditions collects their values in ctx.binds, in the order of their marks in
    // the text. The values are bound by position further down, so the two orders must stay the
    // same.
    WriteContext ctx{&plan, &params, m_sql, {}};
    QStringList conditions;
    for (const ExprPtr &cond : table.pushed)
        conditions << writeServerCondition(*cond, ctx);
    // Without duplicates, the server compares texts as the copy does: its
    // blank-padded equality would merge 'A' and 'A ', so their lengths join
    // the distinct columns (read past the copied ones, and dropped).
    bool distinct = table.setOnly;
    QStringList lengths;
    for (int c : table.used) {
        const SourceColumn &col = table.columns[c];
        distinct = distinct && !col.blob;
        if (col.type == QMetaType::QString && !col.fixedChar)
            lengths << QStringLiteral("CHAR_LENGTH(T.") + col.name + u')';
    }
    // With the columns ID and NAME, NAME being a varying text, the list reads T.ID, T.NAME,
    // CHAR_LENGTH(T.NAME). The lengths must stay last, because the copy loop reads the first n
    // columns.
    QString serverSql = distinct ? QStringLiteral("SELECT DISTINCT %1 FROM %2 T")
                                       .arg((serverColumns + lengths).join(QStringLiteral(", ")), table.table)
                                 : QStringLiteral("SELECT %1 FROM %2 T").arg(serverColumns.join(QStringLiteral(", ")), table.table);
    if (!conditions.isEmpty())
        serverSql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    QSqlDatabase db = table.resolved.db;
    if (!db.isOpen() && !db.open())
        fail(QStringLiteral("cannot open the database of %1: %2").arg(table.connection, db.lastError().text()));
    QSqlQuery q(db);
    // The rows are read once, front to back, so the driver need not cache the result. This has to
    // be set before the query runs.
    q.setForwardOnly(true);
    if (!q.prepare(serverSql))
        failOnServer(q.lastError(), serverSql, m_sql);
    for (int i = 0; i < ctx.binds.size(); ++i)
        q.bindValue(i, ctx.binds[i]);
    countStatement();
    tellSentRead(q);
    if (!q.exec())
        failOnServer(q.lastError(), serverSql, m_sql);

    Statement insert;
    const QByteArray insertSql = QStringLiteral("INSERT INTO t%1 VALUES (%2)").arg(index).arg(marks.join(u',')).toUtf8();
    if (sqlite3_prepare_v2(m_db, insertSql.constData(), -1, &insert.stmt, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // One transaction spans all rows; otherwise each insert would be a transaction of its own.
    exec("BEGIN");
    const int n = int(table.used.size());
    // CHAR values lose their padding (the driver pads to the byte length): the server
    // compares them ignoring trailing blanks, and SQLite then compares them as they are.
    QList<bool> trim;
    for (int c : table.used)
        trim.append(table.columns[c].fixedChar);
    while (q.next()) {
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (trim[i] && !v.isNull()) {
                QString text = v.toString();
                qsizetype end = text.size();
                // 'AB   ' becomes 'AB', and a value of blanks alone becomes the empty text, which
                // is still not null.
                while (end > 0 && text[end - 1] == u' ')
                    --end;
                text.truncate(end);
                v = text;
            }
            bindValue(insert.stmt, i + 1, v);
        }
        if (sqlite3_step(insert.stmt) != SQLITE_DONE)
            fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // The reset lets the statement run again. The old bindings survive it, but the next row
        // overwrites each of them.
        sqlite3_reset(insert.stmt);
    }
    exec("COMMIT");
    // next() returns false both at the end and on a failed fetch; without this check a table cut
    // short would pass for a whole one.
    if (q.lastError().isValid())
        failOnServer(q.lastError(), serverSql, m_sql);
}

// Calls only row() on the sink, so announcing the columns with begin() is left to the caller. The
// outputs must match the select list by position, since value i is read as outputs[i].type.
void LocalStore::query(const QString &localSql, const QList<QVariant> &binds, const QList<Column> &outputs,
                       RowSink &sink)
{
    Statement stmt;
    const QByteArray text = localSql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), -1, &stmt.stmt, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
    for (int i = 0; i < binds.size(); ++i)
        bindValue(stmt.stmt, i + 1, binds[i]);
    TemporalCache temporals;
    const int n = int(outputs.size());
    // One buffer serves all rows: the sink may move the values out, as each is assigned anew
    // before the next row() call.
    std::vector<QVariant> row(static_cast<size_t>(n));
    for (;;) {
        const int rc = sqlite3_step(stmt.stmt);
        if (rc == SQLITE_DONE)
            break;
        // An error can also come midway, such as a zero divisor in fb_div. The rows given before
        // it stay with the sink.
        if (rc != SQLITE_ROW)
            fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
        for (int i = 0; i < n; ++i)
            row[size_t(i)] = readValue(stmt.stmt, i, outputs[i].type, temporals);
        sink.row(row.data());
    }
}

}  // namespace data::localsql
