// Rows appended to one table as EXECUTE BLOCKs of many bound INSERTs.

#include "platform/data/BulkInsert.h"

#include "platform/data/Connection.h"

#include <utility>

namespace data {

namespace {

// The engine takes at most 256 relation contexts in one statement (255
// INSERTs), and the protocol's documented limit on a statement's text is
// 64 KB; 60,000 bytes leaves room for the block's own words. Past 64 rows a
// block saves nothing more (the per-statement cost is then a small share of
// the rows' own) and only takes longer to prepare.
constexpr qsizetype kMaxText = 60000;
constexpr int kMaxRows = 64;

}  // namespace

BulkInsert::BulkInsert(Connection &c, const QString &table, const QStringList &columns,
                       const QList<std::pair<QString, QVariant>> &fixed)
    : m_c(c), m_table(table), m_columns(columns), m_fixed(fixed)
{
    if (!c.inWrite())
        raiseDatabaseError(QStringLiteral("Rows for %1 are written only inside a write transaction.").arg(table));
    if (columns.isEmpty())
        raiseDatabaseError(QStringLiteral("Rows for %1 name no column.").arg(table));
    int rows = kMaxRows;
    for (qsizetype size = blockSql(rows).toUtf8().size(); rows > 1 && size > kMaxText;
         size = blockSql(rows).toUtf8().size())
        rows = qMax(1, qMin(rows - 1, int(rows * kMaxText / size)));
    m_rowsPerBlock = rows;
    m_block = blockSql(rows);
    startBlock();
}

void BulkInsert::startBlock()
{
    // Each block's list goes to the driver whole (Connection::execPositional).
    m_values.reserve(1 + m_fixed.size() + m_rowsPerBlock * m_columns.size());
    m_values << 0;  // the number of rows the block holds
    for (const auto &f : std::as_const(m_fixed))
        m_values << f.second;
}

QString BulkInsert::blockSql(int rows) const
{
    const QString typeOf = QStringLiteral(" TYPE OF COLUMN %1.%2 = ?").arg(m_table);
    QStringList params{QStringLiteral("N INTEGER = ?")}, fixedNames, targets;
    for (qsizetype i = 0; i < m_fixed.size(); ++i) {
        params << QStringLiteral("F%1").arg(i) + typeOf.arg(m_fixed.at(i).first);
        fixedNames << QStringLiteral(":F%1").arg(i);
        targets << m_fixed.at(i).first;
    }
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(m_table, (targets + m_columns).join(u','));
    // Row r is written when the block holds more than r rows: the last,
    // shorter block runs the same prepared statement.
    QString body;
    for (int r = 0; r < rows; ++r) {
        QStringList values = fixedNames;
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const QString name = QStringLiteral("A%1").arg(r * m_columns.size() + c);
            params << name + typeOf.arg(m_columns.at(c));
            values << u':' + name;
        }
        if (r > 0)
            body += QStringLiteral("IF (N > %1) THEN ").arg(r);
        body += head + values.join(u',') + QStringLiteral(");\n");
    }
    return QStringLiteral("EXECUTE BLOCK (") + params.join(u',') + QStringLiteral(") AS BEGIN\n") + body +
           QStringLiteral("END");
}

void BulkInsert::add(QVariantList row)
{
    if (row.size() != m_columns.size())
        raiseDatabaseError(QStringLiteral("A row for %1 has %2 values for %3 columns.")
                               .arg(m_table)
                               .arg(row.size())
                               .arg(m_columns.size()));
    m_values.append(std::move(row));
    if (++m_held == m_rowsPerBlock)
        send();
}

qint64 BulkInsert::finish()
{
    if (m_held > 0)
        send();
    return m_written;
}

void BulkInsert::send()
{
    const QString shown = QStringLiteral("INSERT INTO %1 (%2): rows %3 to %4")
                              .arg(m_table, m_columns.join(QStringLiteral(", ")))
                              .arg(m_written + 1)
                              .arg(m_written + m_held);
    QVariantList values = std::exchange(m_values, {});
    values[0] = m_held;
    values.resize(1 + m_fixed.size() + m_rowsPerBlock * m_columns.size());  // the rows not held bind NULL
    m_c.execPositional(m_block, std::move(values), shown);
    m_written += m_held;
    m_held = 0;
    startBlock();
}

}  // namespace data
