#pragma once

// What the in-memory joins share: one table's rows read from its own server
// with the conditions pushed to it, and its values given as the local
// database would give them.

#include "platform/data/localsql/LocalPlan.h"
#include "platform/data/localsql/SqlWriter.h"

#include <QSqlError>
#include <QSqlQuery>

namespace data::localsql {

[[noreturn]] void failCrossDatabase(const QString &why, const QString &sql);
// Raises data::ValueRefused when a server refused a typed value that did not fit.
void throwIfValueRefused(const QSqlError &error, const QString &sql);
// A statement a server refused: data::ValueRefused for a typed value that did
// not fit, else failCrossDatabase with the server's text and `statement`.
[[noreturn]] void failOnServer(const QSqlError &error, const QString &statement, const QString &sql);

// Runs `text` on the table's server with its binds; throws LocalSqlError.
QSqlQuery runOnServer(const TableInstance &t, const QString &text, const QList<QVariant> &binds, const QString &sql);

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
// A decimal quotient truncated to `scale` places, as the server truncates it.
double truncateToScale(double value, int scale);
// The value as the local path returns a column of that type.
QVariant asOutput(const QVariant &v, const Column &c);

}  // namespace data::localsql
