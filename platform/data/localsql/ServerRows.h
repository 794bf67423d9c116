#pragma once

// What the in-memory joins share: one table's rows read from its own server
// with the conditions pushed to it, and its values given as the local
// database would give them.

#include "platform/data/localsql/LocalPlan.h"
#include "platform/data/localsql/SqlWriter.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace data::localsql {

[[noreturn]] void failCrossDatabase(const QString &why, const QString &sql);
// Raises data::ValueRefused when a server refused a typed value that did not fit.
void throwIfValueRefused(const QSqlError &error, const QString &sql);
// A statement a server refused: data::ValueRefused for a typed value that did
// not fit, else failCrossDatabase with the server's text and `statement`.
[[noreturn]] void failOnServer(const QSqlError &error, const QString &statement, const QString &sql);

// The table's database, opened if it is not; throws LocalSqlError.
QSqlDatabase openDatabase(const TableInstance &t, const QString &sql);
// A forward-only query on the table's database, opened if it is not; throws LocalSqlError.
QSqlQuery serverQuery(const TableInstance &t, const QString &sql);
// Runs `text` on the table's server with its binds; throws LocalSqlError.
QSqlQuery runOnServer(const TableInstance &t, const QString &text, const QList<QVariant> &binds, const QString &sql);
// Prepares and runs `text` with its binds on `q`, on whichever thread
// calls it; false when the server refused it (`q`'s error says why).
bool execOnServer(QSqlQuery &q, const QString &text, const QList<QVariant> &binds);

// "SELECT T.<used columns> FROM <table> T".
QString selectUsedColumns(const TableInstance &t);
// " WHERE " and the conditions pushed to the table, or nothing.
QString whereOf(const TableInstance &t, WriteContext &ctx);

int columnIndex(const TableInstance &t, const QString &name);
bool isBoundColumn(const ExprPtr &e);
// The expression an ORDER BY item sorts on: a position or an output's name
// stands for that select item's expression.
ExprPtr orderedExpression(const Select &s, const OrderItem &o);
// Both texts or both integers: values the two sides compare alike.
bool joinableTypes(const SourceColumn &a, const SourceColumn &b);

// A CHAR value without its padding, as the local copies hold it.
QVariant unpadded(const QVariant &v);
// A join key as text; `unpad` drops a text's trailing blanks (a CHAR
// value's padding, or wherever the server compares texts blank-padded).
QString keyOf(const QVariant &v, bool unpad);
// The keys one side of a join gives the other's column (a small driver's
// keys for a joined table, a held table's or the groups' few keys for the
// driver or a keyed table): that table's server is asked for those keys alone.
struct DriverKeys {
    int column = -1;         // among the table's columns; -1: the whole table is read
    QList<QVariant> values;  // distinct, no NULL
    QSet<QString> seen;      // the texts' keys
    QSet<qint64> seenNumbers;  // the integers
    qsizetype longest = -1;  // a text column's length; -1: no limit

    // The keys for `column`, of the table's column `c`.
    static DriverKeys of(int column, const SourceColumn &c);
    // Adds a value unless it is NULL (equal to no key) or known, texts as the
    // server compares them; a text longer than the column equals none of its
    // values (and its parameter would refuse it).
    void add(const QVariant &v);
};

// Keys a statement: an IN list the server finds through the column's index
// (a few keys a statement cost the server less than one long list).
constexpr qsizetype KeysPerStatement = 16;
// The most keys a table is read for (1,024 statements) rather than whole.
constexpr qsizetype DriverKeysAtMost = 16384;

// A table's statement asked for the rows whose column is among some keys,
// KeysPerStatement keys a statement; each key is in one list, so no row is
// read twice, and the full lists share one prepared statement.
class KeyLists {
public:
    // `text` selects from the table T, with a WHERE or not, and `binds`;
    // with `complete` false, more keys follow through add().
    KeyLists(const QString &text, bool hasWhere, const QString &column, QList<QVariant> binds, QList<QVariant> keys,
             bool complete = true);

    void add(const QVariant &key) { m_keys.append(key); }
    // No key follows: the last list may be short.
    void complete() { m_complete = true; }
    // Runs the next list on `q`: false when no whole list is waiting (or,
    // once complete, none is left), or when it failed (then `q`'s error
    // says why).
    bool next(QSqlQuery &q);
    const QString &statement() const { return m_statement; }

private:
    QString m_keyed;
    QList<QVariant> m_binds;
    QList<QVariant> m_keys;
    bool m_complete;
    qsizetype m_from = 0;
    qsizetype m_prepared = 0;
    QString m_statement;
};

// Runs each list `lists` has waiting on `q` and gives each of its rows
// (`width` values, which may be moved from) to `take`, read through the
// client library; false once `take` refused a row. A list the server
// fails is raised with its statement.
bool readLists(KeyLists &lists, QSqlQuery &q, int width, const std::function<bool(QVariant *row)> &take,
               const QString &sql);

// A decimal quotient truncated to `scale` places, as the server truncates it.
double truncateToScale(double value, int scale);
// The value as the local path returns a column of that type.
QVariant asOutput(const QVariant &v, const Column &c);
// Threads that give a large result's columns out at once, this one included.
constexpr int MaxFillThreads = 8;
// Values a result has before its columns are given out on threads: fewer
// are given out on this thread sooner than threads start.
constexpr size_t FillValuesPerThread = 1 << 16;
// Gives out `columns` result columns of `rows` rows at once: fill(column)
// for each, every column on one of up to MaxFillThreads threads; this
// thread runs `here` first (what only it may compute), then its share.
void fillColumns(size_t columns, size_t rows, const std::function<void(size_t column)> &fill,
                 const std::function<void()> &here = {});

}  // namespace data::localsql
