// A Dataset under a master: the rows of many master rows are read with one
// statement and each master row's details are served from memory.

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/RowKeys.h"
#include "platform/data/SqlParams.h"

#include <QSet>

namespace data {

namespace {

// Master rows whose details one statement reads. The server's time to plan a
// key list grows faster than its length, so lists stay short; a grouped text
// pays a walk of the key's index per statement, so it takes longer ones
// (within the server's limit of 1500), and beyond one list reads all keys.
constexpr int kKeysPerRead = 250;
constexpr int kKeysPerGroupedRead = 1000;

// Texts compare without trailing blanks (CHAR against VARCHAR), numbers by
// value; a null key matches nothing.
QString keyOf(const QVariant &v, bool *null)
{
    if (v.isNull()) {
        *null = true;
        return {};
    }
    QString part = rowkeys::keyPart(v, false);
    qsizetype n = part.size();
    while (n > 0 && part.at(n - 1) == QLatin1Char(' '))
        --n;
    part.truncate(n);
    return part;
}

}  // namespace

QString Dataset::masterKey(int masterRow, const std::vector<int> &masterFields) const
{
    QString key;
    bool null = false;
    for (int idx : masterFields) {
        key += keyOf(m_master->valueAt(masterRow, idx), &null);
        key += QChar(0x1f);
    }
    return null ? QString() : key;
}

bool Dataset::openFromDetailCache()
{
    if (!m_master || !m_master->isOpen() || !m_tableName.isEmpty())
        return false;
    const int masterRow = m_master->currentStorageRow();
    if (masterRow < 0)
        return false;
    const QString text = sqlText();
    if (localsql::namesConnections(text))
        return false;
    // The parameters the master's data fields supply; the others keep
    // their values, which belong to what the cache was read for.
    QStringList masterParams;
    std::vector<int> masterFields;
    QString signature = text;
    for (const QString &name : parameterNames(text)) {
        const Field *f = m_master->findField(name);
        if (f && f->kind() != FieldKind::Data)
            return false;  // a lookup or calculated value of the master: read per row
        if (f && f->index() >= 0) {
            masterParams.append(name);
            masterFields.push_back(f->index());
        } else {
            signature += QChar(0x1e) + rowkeys::keyPart(param(name), false) + QChar(0x1f)
                         + QString::number(param(name).typeId());
        }
    }
    if (masterParams.isEmpty())
        return false;
    if (!m_detailCache || !m_detailCache->isFor(signature, m_master, m_master->m_dataVersion)) {
        m_detailCache = std::make_unique<DetailCache>(signature, m_master, m_master->m_dataVersion,
                                                      keyedDetailSql(text, masterParams));
        m_values.clear();
        m_rowCount = 0;
    }
    if (!m_detailCache->usable())
        return false;
    // The cache's key lists follow the text's order of the master parameters.
    std::vector<int> keyFields;
    for (const QString &name : m_detailCache->sql().keyParams())
        keyFields.push_back(m_master->findField(name)->index());
    const QString key = masterKey(masterRow, keyFields);
    if (!key.isEmpty() && !m_detailCache->rowsOf(key))
        readDetailBatch(keyFields);
    if (!m_detailCache->usable() || !m_detailCache->hasColumns())
        return false;  // the result lacks the key columns, or nothing was read yet
    const std::vector<int> *rows = key.isEmpty() ? nullptr : m_detailCache->rowsOf(key);
    m_subset = rows ? *rows : std::vector<int>();
    m_hasSubset = true;
    return true;
}

void Dataset::readDetailBatch(const std::vector<int> &keyFields)
{
    DetailCache &cache = *m_detailCache;
    const KeyedDetailSql &sql = cache.sql();
    // Keys of the master's rows from the current one on in its order, then
    // of the rows it holds beyond them, up to one batch not read before.
    QHash<QString, int> wanted;
    std::vector<QVariantList> lists(keyFields.size());
    std::vector<QSet<QString>> listed(keyFields.size());
    const auto want = [&](int masterRow) {
        const QString key = masterKey(masterRow, keyFields);
        if (key.isEmpty() || wanted.contains(key) || cache.rowsOf(key))
            return;
        wanted.insert(key, 0);
        for (size_t p = 0; p < keyFields.size(); ++p) {
            const QVariant v = m_master->valueAt(masterRow, keyFields[p]);
            bool null = false;
            if (!listed[p].contains(keyOf(v, &null))) {
                listed[p].insert(keyOf(v, &null));
                lists[p].append(v);
            }
        }
    };
    // A grouped text whose keys need more than one list is read once for
    // all keys: each list costs a walk of the key's index anyway.
    const int batch = sql.grouped() ? kKeysPerGroupedRead + 1 : kKeysPerRead;
    const int visible = m_master->recordCount();
    for (int pos = std::max(m_master->m_pos, 0); pos < visible && wanted.size() < batch; ++pos)
        want(m_master->storageRow(pos));
    for (int row = 0; row < m_master->m_rowCount && wanted.size() < batch; ++row)
        want(row);
    if (wanted.isEmpty())
        return;
    const bool allKeys = sql.grouped() && wanted.size() > kKeysPerGroupedRead;
    if (allKeys)
        for (int row = 0; row < m_master->m_rowCount; ++row)
            want(row);

    Connection *c = Connection::find(m_databaseName);
    if (!c)
        raiseDatabaseError(QStringLiteral("The database connection '%1' of %2 does not exist.").arg(m_databaseName, objectName()));
    std::vector<int> counts;
    for (const QVariantList &l : lists)
        counts.push_back(int(l.size()));
    const QString prefix = KeyedDetailSql::keyValueName(0, 0).left(8);  // "dtl__key"
    const auto valueOf = [&](const QString &name) -> QVariant {
        if (name.startsWith(prefix)) {
            const QStringList parts = name.mid(prefix.size()).split(QLatin1Char('_'));
            if (parts.size() == 2)
                return lists[size_t(parts[0].toInt())].value(parts[1].toInt());
        }
        return param(name);
    };
    const bool first = !cache.hasColumns() && m_rowCount == 0;
    const int firstRow = first ? 0 : m_rowCount;
    const QList<Column> columns = readRows(c, allKeys ? sql.allKeysText() : sql.text(counts), valueOf, !first);
    if (first) {
        for (const QString &name : sql.keyColumns()) {
            int found = -1, matches = 0;
            for (int i = 0; i < columns.size(); ++i)
                if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
                    found = i;
                    ++matches;
                }
            if (matches != 1) {
                cache.giveUp();
                return;
            }
            cache.keyColumns.push_back(found);
        }
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        cache.markRead(it.key());
    for (int row = firstRow; row < m_rowCount; ++row) {
        QString key;
        bool null = false;
        for (int col : cache.keyColumns) {
            key += keyOf(m_values.value(size_t(row), col), &null);
            key += QChar(0x1f);
        }
        if (!null && wanted.contains(key))
            cache.addRow(key, row);
    }
}

}  // namespace data
