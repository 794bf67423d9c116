// Reading one table of a cross-database query from its own server, and its
// values as the local database gives them.

#include "platform/data/localsql/ServerRows.h"

#include "platform/core/InParts.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/QueryRows.h"
#include "platform/data/StatementCount.h"

#include <QDateTime>
#include <QSqlError>
#include <algorithm>
#include <cmath>

namespace data::localsql {

// Fetches the tables of a cross-database query from their servers and converts values to the local
// form. Plain statements pass through execOnServer. Lookups by join key use DriverKeys to gather
// distinct keys and KeyLists to ask for them in short IN lists, whose rows readLists hands on.
// execOnServer and KeyLists::next only return false and leave the reason in the query's error,
// which runOnServer and readLists turn into an exception.
int columnIndex(const TableInstance &t, const QString &name)
{
    for (int i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An output alias is a Column too, but its table stays -1, so it does not count as bound.
bool isBoundColumn(const ExprPtr &e) { return e && e->kind == Expr::Kind::Column && e->table >= 0; }

ExprPtr orderedExpression(const Select &s, const OrderItem &o)
{
    // Positions count from 1 and items from 0, so ORDER BY 2 reads item 1. Past the end, value()
    // gives an empty item and the result is null.
    if (o.position > 0)
        return s.items.value(o.position - 1).expr;
    if (o.expr && o.expr->outputRef >= 0)
        return s.items.value(o.expr->outputRef).expr;
    return o.expr;
}

bool joinableTypes(const SourceColumn &a, const SourceColumn &b)
{
    if (a.type == QMetaType::QString && b.type == QMetaType::QString)
        return true;
    // Int and LongLong may be mixed, but dates and doubles never qualify, not even with their own
    // type.
    const auto integral = [](QMetaType::Type t) { return t == QMetaType::Int || t == QMetaType::LongLong; };
    return integral(a.type) && integral(b.type);
}

[[noreturn]] void failCrossDatabase(const QString &why, const QString &sql)
{
    throw LocalSqlError(QStringLiteral("Cross-database query failed: %1:\n%2").arg(why, sql).toStdString());
}

void throwIfValueRefused(const QSqlError &error, const QString &sql)
{
    if (data::isValueRefusal(error.databaseText()))
        throw data::ValueRefused(error.databaseText(), sql);
}

void failOnServer(const QSqlError &error, const QString &statement, const QString &sql)
{
    // This check must come first: failCrossDatabase always throws, so a refused value would
    // otherwise surface as a plain LocalSqlError.
    throwIfValueRefused(error, sql);
    failCrossDatabase(error.text() + QStringLiteral("\n") + statement, sql);
}

QSqlDatabase openDatabase(const TableInstance &t, const QString &sql)
{
    // Copies of a QSqlDatabase share one connection, so opening it here also opens it for later
    // callers.
    QSqlDatabase db = t.resolved.db;
    if (!db.isOpen() && !db.open())
        failCrossDatabase(QStringLiteral("cannot open the database of %1: %2").arg(t.connection, db.lastError().text()), sql);
    return db;
}

QSqlQuery serverQuery(const TableInstance &t, const QString &sql)
{
    QSqlQuery q(openDatabase(t, sql));
    // Has to be set before the statement is prepared. The rows can then be read only once, from
    // first to last.
    q.setForwardOnly(true);
    return q;
}

QSqlQuery runOnServer(const TableInstance &t, const QString &text, const QList<QVariant> &binds, const QString &sql)
{
    QSqlQuery q = serverQuery(t, sql);
    if (!execOnServer(q, text, binds))
        failOnServer(q.lastError(), text, sql);
    return q;
}

bool execOnServer(QSqlQuery &q, const QString &text, const QList<QVariant> &binds)
{
    if (!q.prepare(text))
        return false;
    // Binds go by position, so their order must match the placeholders in the text.
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    countStatement();
    tellSentRead(q);
    return q.exec();
}

QString selectUsedColumns(const TableInstance &t)
{
    QStringList columns;
    // The order of `used` is the order of the values in each row read.
    for (int c : t.used)
        columns << QStringLiteral("T.") + t.columns[c].name;
    return QStringLiteral("SELECT %1 FROM %2 T").arg(columns.join(QStringLiteral(", ")), t.table);
}

QString whereOf(const TableInstance &t, WriteContext &ctx)
{
    QStringList conditions;
    for (const ExprPtr &cond : t.pushed)
        conditions << writeServerCondition(*cond, ctx);
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QVariant unpadded(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString || v.isNull())
        return v;
    const QString &text = *static_cast<const QString *>(v.constData());
    // "AB  " starts at 4 and stops at 2, giving "AB"; a text of blanks alone becomes empty.
    // Without trailing blanks the value itself is returned.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return end == text.size() ? v : QVariant(text.left(end));
}

QString keyOf(const QVariant &v, bool unpad)
{
    return unpad ? unpadded(v).toString() : v.toString();
}

DriverKeys DriverKeys::of(int column, const SourceColumn &c)
{
    DriverKeys keys;
    keys.column = column;
    // Blobs and columns of unknown size keep longest at -1, so add() drops no key for its length.
    if (c.type == QMetaType::QString && !c.blob && c.size > 0)
        keys.longest = c.size;
    return keys;
}

void DriverKeys::add(const QVariant &v)
{
    if (v.isNull())
        return;
    const bool text = v.typeId() == QMetaType::QString;
    // Integers are compared by value in their own set, so an Int 5 and a LongLong 5 make one key.
    if (!text && (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)) {
        const qsizetype known = seenNumbers.size();
        seenNumbers.insert(v.toLongLong());
        if (seenNumbers.size() > known)
            values.append(v);
        return;
    }
    QString key = keyOf(v, text);
    // The length is taken without trailing blanks: "ABC  " still fits a column of 3.
    if (text && longest >= 0 && key.size() > longest)
        return;
    // Growth of the set shows that the key is new. Of "AB" and "AB ", the one that came first is
    // kept, blanks included.
    const qsizetype known = seen.size();
    seen.insert(std::move(key));
    if (seen.size() > known)
        values.append(v);
}

KeyLists::KeyLists(const QString &text, bool hasWhere, const QString &column, QList<QVariant> binds,
                   QList<QVariant> keys, bool complete)
    : m_keyed(text + (hasWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + QStringLiteral("T.") + column +
              QStringLiteral(" IN (")),
      m_binds(std::move(binds)), m_keys(std::move(keys)), m_complete(complete)
{
}

bool KeyLists::next(QSqlQuery &q)
{
    // With 20 keys, the first call takes 16 and the other 4 wait until complete() is called or 12
    // more arrive.
    const qsizetype waiting = m_keys.size() - m_from;
    if (waiting == 0 || (waiting < KeysPerStatement && !m_complete))
        return false;
    const qsizetype n = std::min(KeysPerStatement, m_keys.size() - m_from);
    // Only a change in the number of keys needs a new prepare; after full lists, that is the short
    // last one.
    if (n != m_prepared) {
        m_statement = m_keyed;
        for (qsizetype i = 0; i < n; ++i)
            m_statement += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        m_statement += u')';
        if (!q.prepare(m_statement))
            return false;
        m_prepared = n;
    }
    // The text's own placeholders stand before the IN list, so its binds take the first positions.
    int at = 0;
    for (const QVariant &v : m_binds)
        q.bindValue(at++, v);
    for (qsizetype i = 0; i < n; ++i)
        q.bindValue(at++, m_keys[m_from + i]);
    // Moved on before the statement runs, so a list that fails is not sent again by a later call.
    m_from += n;
    countStatement();
    tellSentRead(q);
    return q.exec();
}

bool readLists(KeyLists &lists, QSqlQuery &q, int width, const std::function<bool(QVariant *row)> &take,
               const QString &sql)
{
    std::vector<QVariant> row;
    while (lists.next(q)) {
        QueryRows rows(q, width);
        for (row.clear(); rows.next(row); row.clear())
            if (!take(row.data()))
                return false;
        if (const QSqlError failed = rows.error(); failed.isValid())
            failOnServer(failed, lists.statement(), sql);
    }
    // next() returns false both when no list is ready and when one failed; only the query's error
    // tells them apart.
    if (q.lastError().isValid())
        failOnServer(q.lastError(), lists.statement(), sql);
    return true;
}

double truncateToScale(double value, int scale)
{
    // For 1.239 at scale 2, 123.9 is cut to 123 and gives 1.23; -1.239 gives -1.23, as the cut is
    // towards zero.
    const double factor = std::pow(10.0, scale);
    const double scaled = value * factor;
    // A tiny nudge keeps 0.7 * 10^4 from truncating to 6999.
    return std::trunc(scaled + std::copysign(1e-7, scaled)) / factor;
}

void fillColumns(size_t columns, size_t rows, const std::function<void(size_t column)> &fill,
                 const std::function<void()> &here)
{
    const size_t threads =
        rows * columns < FillValuesPerThread ? 1 : size_t(platform::partsFor(columns, 1, MaxFillThreads));
    platform::inParts(int(threads), [&](int part) {
        if (part == 0 && here)
            here();
        // Each part takes every threads-th column: with 4 threads and 10 columns, part 1 fills 1,
        // 5 and 9. No column is filled twice, so fill needs no lock for its own column.
        for (size_t column = size_t(part); column < columns; column += threads)
            fill(column);
    });
}

QVariant asOutput(const QVariant &v, const Column &c)
{
    if (v.typeId() == c.type)
        return c.fixedChar ? unpadded(v) : v;
    // NULL keeps the column's type; without this step the conversions below would turn it into 0
    // or an empty text.
    if (v.isNull())
        return QVariant(QMetaType(c.type));
    switch (c.type) {
    case QMetaType::Int: return v.toInt();
    case QMetaType::LongLong: return v.toLongLong();
    case QMetaType::Double: return v.toDouble();
    case QMetaType::Bool: return v.toLongLong() != 0;
    case QMetaType::QDate: return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    case QMetaType::QDateTime:
        return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    default: return c.fixedChar ? unpadded(v).toString() : v.toString();
    }
}

}  // namespace data::localsql
