#pragma once

// Rows appended to one table inside a write, many rows per statement.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace data {

class Connection;

// Each statement the Qt driver runs costs it a closed-cursor error that the
// client library raises and formats, whatever the statement; so the rows go
// as EXECUTE BLOCKs of many INSERTs, their values bound as parameters typed
// like their columns (a value binds as it would in a one-row INSERT: a null
// QVariant as NULL, an empty text as '', numbers scaled by the column).
// A block holds at most 64 rows in at most 60,000 bytes of text; every block
// of a fill runs one prepared statement. A refused row raises DatabaseError
// naming the block's rows and leaves the write to its owner's rollback, so
// nothing of the fill stands.
class BulkInsert {
public:
    // `columns` take one value per row, in order; each of `fixed` takes the
    // same bound value in every row. Raises DatabaseError when `c` is not
    // inside a write (a column the table lacks fails the first block).
    BulkInsert(Connection &c, const QString &table, const QStringList &columns,
               const QList<std::pair<QString, QVariant>> &fixed = {});

    // Sends a block when it is full.
    void add(QVariantList row);
    // Sends the rows still held; returns the number of rows written.
    qint64 finish();

    int rowsPerBlock() const { return m_rowsPerBlock; }

private:
    QString blockSql(int rows) const;
    void startBlock();
    void send();

    Connection &m_c;
    QString m_table;
    QStringList m_columns;
    QList<std::pair<QString, QVariant>> m_fixed;
    int m_rowsPerBlock = 1;
    QVariantList m_values;  // the number of rows held, the fixed values, then the held rows' values
    int m_held = 0;
    qint64 m_written = 0;
    QString m_block;  // built once: a block of fewer rows runs it too
};

}  // namespace data
