#pragma once

// Binding of a parsed query to its tables: which table each column comes
// from, which conditions each table's server query can apply, which columns
// must be copied, and the names and types of the result columns.

#include "platform/data/localsql/LocalSqlEngine.h"
#include "platform/data/localsql/SqlAst.h"

#include <QList>
#include <functional>

namespace data::localsql {

struct SourceColumn {
    QString name;  // as stored (upper case for unquoted names)
    QMetaType::Type type = QMetaType::QString;
    int size = 0;
    int precision = 0;
    bool fixedChar = false;  // CHAR(size): copied without its padding
    bool blob = false;       // a BLOB: the server cannot compare its values
    bool binaryOrder = true;  // a text in its character set's own collation: ordered by code point
    bool leadsIndex = false;  // the first column of an active index: its rows found by key, not by a scan
};

// One table as one FROM item names it; a table named twice is copied twice.
struct TableInstance {
    QString connection;  // as the text names it (empty: the query's own)
    QString table;
    ResolvedConnection resolved;
    QList<SourceColumn> columns;
    QList<int> used;            // indices into columns, in column order
    QList<ExprPtr> pushed;      // conditions on this table alone, run by its server
    // Read only inside IN (...) or EXISTS (...), where a row counts once
    // however often it occurs: copied without its duplicate rows.
    bool setOnly = false;
};

// The result type of an expression as the server would give it.
struct ValueType {
    QMetaType::Type type = QMetaType::UnknownType;
    int size = 0;
    int precision = 0;
    bool exact = false;  // an integer or a scaled decimal: the server truncates its quotients
    bool fixedChar = false;
    bool isTemporal() const { return type == QMetaType::QDate || type == QMetaType::QDateTime; }
};

struct LocalPlan {
    SelectPtr root;
    QList<TableInstance> tables;
    QList<Column> outputs;
};

// Fills an instance's `resolved` and `columns` for the table a FROM item
// names; throws LocalSqlError for an unknown connection or table.
using TableLoader = std::function<void(TableInstance &)>;

// Binds `root` (modified in place: pushed conditions leave the local text).
LocalPlan planQuery(const SelectPtr &root, const QString &sql, const TableLoader &load,
                    const QMap<QString, QVariant> &params);

// The type of a bound expression (used by the writer to spot date contexts).
ValueType typeOf(const Expr &e, const LocalPlan &plan, const QMap<QString, QVariant> &params);

// The one table a condition reads, when its server can evaluate it (no
// sub-select, aggregate or clock); else -1.
int tableReadAlone(const Expr &e);

// The AND-terms of a condition, in order (none for a null condition).
void splitAndTerms(const ExprPtr &e, QList<ExprPtr> &out);

// A parameter's value, looked up case-insensitively, with or without ":";
// throws LocalSqlError when missing.
QVariant paramValue(const QMap<QString, QVariant> &params, const QString &name, const QString &sql);

}  // namespace data::localsql
