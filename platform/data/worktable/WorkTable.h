#pragma once

// Local work tables: one SQLite file per table in a folder of the caller's
// choosing, with an auto-increment key, secondary indexes that set the row
// order, emptying, appending in one transaction with progress and cancel, and
// reading into a data::Dataset (which filters with the client filter language).

#include "platform/data/DatabaseError.h"
#include "platform/data/localsql/LocalSqlEngine.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QLockFile;
struct sqlite3;

namespace data {

class Dataset;

struct WorkTableField {
    QString name;
    QMetaType::Type type = QMetaType::QString;  // QString (CHAR), Double (FLOAT) or Int
    int size = 0;                                // characters of a CHAR field
};

// One secondary index on one field; rows read through it come in the order
// of the field, rows of one value in the order of the key.
struct WorkTableIndex {
    QString name;   // "ByBRANDCODE"
    QString field;  // "BRANDCODE"
};

struct WorkTableLayout {
    QString keyField = QStringLiteral("ID");  // auto-increment, filled in order of insertion
    QList<WorkTableField> fields;             // after the key, in this order
    QList<WorkTableIndex> indexes;
};

// The folder of one user's work tables under `root`: root + "/" + the user
// code with every character outside [A-Za-z0-9-] written as "_" + its four-digit hex
// code, so two users never share a folder and no code leaves `root`.
QString userWorkFolder(const QString &root, const QString &userCode);

// A column of a server table that matches a field of the work table.
struct DetailKey {
    QString column;       // "S_PLULINKID"
    QString masterField;  // "PLULINKID": the parameter the master's row gives
};

// "SELECT <columns> FROM <table> WHERE <column> = :<masterField> AND ... AND
// (<condition>) ORDER BY <orderBy>": a server table served as the detail of a
// work table's rows. An empty condition or order is left out.
QString workTableDetailSql(const QString &table, const QStringList &columns, const QList<DetailKey> &keys,
                           const QString &condition, const QString &orderBy);

class WorkTable {
public:
    // Creates the folder with its missing parents ("Cannot create <folder>"),
    // the file, the table when it is missing and its indexes, and empties it.
    // Raises DatabaseError with the reason. A lock file beside the table
    // marks it as this running program's: when another running program holds
    // `fileName`, the table is "<name>_2", "<name>_3" ... of the same folder, so
    // two copies never empty each other's table. The lock ends with the object.
    WorkTable(const QString &folder, const QString &fileName, WorkTableLayout layout);
    ~WorkTable();
    WorkTable(const WorkTable &) = delete;
    WorkTable &operator=(const WorkTable &) = delete;

    const WorkTableLayout &layout() const { return m_layout; }
    QString filePath() const { return m_path; }

    void clear();
    int rowCount() const;

    // Fills one row's fields (in layout order, without the key); false when
    // there are no more rows.
    using RowSource = std::function<bool(QVariantList &row)>;
    // Told the number of rows copied so far; false cancels.
    using Progress = std::function<bool(int copied)>;

    // Empties the table and appends the rows in one transaction. Returns
    // false when cancelled; raises DatabaseError when a row cannot be
    // written or the source raises. Either way a copy that does not finish
    // leaves the table empty.
    bool fill(const RowSource &next, const Progress &progress = {});

    // The rows in the order of `indexName` (empty: the key's order), with the
    // key first; columns typed as the layout says.
    localsql::ResultSet rows(const QString &indexName = {}) const;
    void rows(const QString &indexName, localsql::RowSink &sink) const;
    // `target` becomes an in-memory dataset over rows(indexName), opened:
    // the rows the last fill wrote, kept as the file gives them back, so
    // they are not read back from it.
    void load(Dataset &target, const QString &indexName = {}) const;

private:
    [[noreturn]] void fail(const QString &what) const;
    void exec(const QString &sql) const;
    void createIndexes() const;
    QString orderBy(const QString &indexName) const;
    QList<localsql::Column> columns() const;  // the key first, then the fields


    WorkTableLayout m_layout;
    QString m_path;
    QString m_table;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    // The file's rows in key order, key first, as rows() reads them.
    std::deque<std::vector<QVariant>> m_held;
};

}  // namespace data
