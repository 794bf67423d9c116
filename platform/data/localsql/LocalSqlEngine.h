#pragma once

// Runs query texts that name their tables as ":" + connection + ":" + table
// (in single or double quotes), possibly across two databases.

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace data::localsql {

// A connection that a query text names, as the data layer resolves it.
struct ResolvedConnection {
    QSqlDatabase db;     // open, or openable on use
    QString physicalId;  // identifies the physical database (canonical file path or host:path)
};

// Resolves a connection name (case-insensitively); nullopt when unknown.
using ConnectionResolver = std::function<std::optional<ResolvedConnection>(const QString &name)>;

struct Column {
    QString name;
    QMetaType::Type type = QMetaType::QString;
    int size = 0;       // characters for texts
    int precision = 0;  // decimals for numerics
    bool fixedChar = false;  // a CHAR column: the server pads its values with blanks
};

struct ResultSet {
    QList<Column> columns;
    QList<QList<QVariant>> rows;
};

// Takes a result row by row as it is produced, so that no second copy of a
// large result is held: the columns once, then each row's values, which the
// receiver may move out.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void begin(const QList<Column> &columns) = 0;
    virtual void row(QVariant *values) = 0;

    // A sink that may take its rows column by column says so: the number of
    // rows comes first, then each column's values in row order, several
    // columns at once from threads of their own (one column from one thread).
    virtual bool takesColumns() const { return false; }
    virtual void expectRows(qsizetype /*count*/) {}
    virtual void value(int /*column*/, QVariant && /*value*/) {}
};

// Collects the rows into a result set.
class ResultSetSink : public RowSink {
public:
    void begin(const QList<Column> &columns) override { result.columns = columns; }
    void row(QVariant *values) override;
    bool takesColumns() const override { return true; }
    void expectRows(qsizetype count) override;
    void value(int column, QVariant &&value) override { m_rows[m_next[size_t(column)]++][column] = std::move(value); }
    ResultSet result;

private:
    std::vector<QVariant *> m_rows;  // the expected rows' values
    std::vector<size_t> m_next;      // per column, the row its next value goes to
};

// Raised for a text the engine cannot run; the message holds the text.
class LocalSqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the text names a table as ":" + connection + ":" + table.
bool namesConnections(const QString &sql);
// The connections the text names so, each once (as first written).
QStringList connectionNames(const QString &sql);

// How a text whose tables all live in one database runs.
struct RunOptions {
    // A grouped join is joined and grouped in memory all the same, when the
    // in-memory joins take its shape (else its server runs it): grouped by
    // many texts of the joined table, the server sorts every joined row by
    // them, where memory groups the joined table's rows once.
    bool groupJoinsInMemory = false;
};

// Runs the text. `ownConnection` is the query's own database connection name
// (may be empty); prefixes naming it are stripped. Named parameters (":name")
// are bound from `params`.
ResultSet run(const QString &sql, const QMap<QString, QVariant> &params, const QString &ownConnection,
              const ConnectionResolver &resolve, RunOptions options = {});
void run(const QString &sql, const QMap<QString, QVariant> &params, const QString &ownConnection,
         const ConnectionResolver &resolve, RowSink &sink, RunOptions options = {});

}  // namespace data::localsql
