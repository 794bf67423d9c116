#pragma once

// Runs query texts that name their tables as ":" + connection + ":" + table
// (in single or double quotes), possibly across two databases.

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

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
};

// Collects the rows into a result set.
class ResultSetSink : public RowSink {
public:
    void begin(const QList<Column> &columns) override { result.columns = columns; }
    void row(QVariant *values) override;
    ResultSet result;
};

// Raised for a text the engine cannot run; the message holds the text.
class LocalSqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the text names a table as ":" + connection + ":" + table.
bool namesConnections(const QString &sql);

// Runs the text. `ownConnection` is the query's own database connection name
// (may be empty); prefixes naming it are stripped. Named parameters (":name")
// are bound from `params`.
ResultSet run(const QString &sql, const QMap<QString, QVariant> &params, const QString &ownConnection,
              const ConnectionResolver &resolve);
void run(const QString &sql, const QMap<QString, QVariant> &params, const QString &ownConnection,
         const ConnectionResolver &resolve, RowSink &sink);

}  // namespace data::localsql
