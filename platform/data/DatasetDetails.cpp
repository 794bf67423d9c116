// A Dataset under a master: the rows of many master rows are read with one
// statement and each master row's details are served from memory.

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/ReadAhead.h"
#include "platform/data/RowKeys.h"
#include "platform/data/SqlParams.h"
#include "platform/data/StatementCount.h"

#include <QSet>
#include <climits>
#include <QSqlQuery>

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
    const TextInfo &info = textInfo();
    const QString &text = info.text;
    if (info.namesConnections)
        return false;
    // The parameters the master's data fields supply; the others keep
    // their values, which belong to what the cache was read for.
    QStringList masterParams;
    std::vector<int> masterFields;
    QString signature = text;
    for (const QString &name : info.params) {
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
        ++m_editCount;
        m_rowCount = 0;
        m_readText.clear();
    }
    if (!m_detailCache->usable())
        return false;
    // The cache's key lists follow the text's order of the master parameters.
    std::vector<int> keyFields;
    for (const QString &name : m_detailCache->sql().keyParams())
        keyFields.push_back(m_master->findField(name)->index());
    const std::vector<int> *rows = nullptr;
    if (!m_detailCache->remembered(masterRow, m_master->m_editCount, rows)) {
        const QString key = masterKey(masterRow, keyFields);
        if (!key.isEmpty() && !m_detailCache->rowsOf(key))
            readDetailBatch(keyFields);
        if (!m_detailCache->usable() || !m_detailCache->hasColumns())
            return false;  // the result lacks the key columns, or nothing was read yet
        rows = key.isEmpty() ? nullptr : m_detailCache->rowsOf(key);
        m_detailCache->remember(masterRow, m_master->m_editCount, key);
    }
    if (rows)  // into the room the last row's lines left: a detail re-opens on every move of its master
        m_subset.assign(rows->begin(), rows->end());
    else
        m_subset.clear();
    m_hasSubset = true;
    return true;
}

void Dataset::readDetailsAhead(const QStringList &masterFields)
{
    m_ahead.reset();  // rows read for earlier choices are never served
    if (!m_master || !m_detailCoversMaster || !m_tableName.isEmpty())
        return;
    const TextInfo &info = textInfo();
    if (info.namesConnections)
        return;
    QStringList masterParams;
    QList<QPair<QString, QVariant>> params;
    for (const QString &name : info.params) {
        // Named, the master's fields are not asked for: they may be those of
        // its last text, and a master armed on demand would read its rows.
        const bool named = masterFields.contains(name, Qt::CaseInsensitive);
        const Field *f = named || !masterFields.isEmpty() ? nullptr : m_master->findField(name);
        if (f && f->kind() != FieldKind::Data)
            return;  // read per master row
        if (named || (f && f->index() >= 0))
            masterParams.append(name);
        else
            params.append({name, param(name)});
    }
    Connection *c = Connection::find(m_databaseName);
    const std::optional<KeyedDetailSql> sql = masterParams.isEmpty() ? std::nullopt : keyedDetailSql(info.text, masterParams);
    if (!c || !sql || sql->grouped())
        return;
    startAhead(c, sql->allKeysText(m_allKeysCondition), params, {});
}

void Dataset::readDetailBatch(const std::vector<int> &keyFields)
{
    DetailCache &cache = *m_detailCache;
    const KeyedDetailSql &sql = cache.sql();
    // Keys of the master's rows from the current one on in its order, then
    // of the rows it holds beyond them, up to one batch not read before.
    QHash<QString, int> wanted;
    std::vector<int> wantedRows;  // a master row of each wanted key, in the order wanted
    const auto want = [&](int masterRow) {
        const QString key = masterKey(masterRow, keyFields);
        if (key.isEmpty() || wanted.contains(key) || cache.rowsOf(key))
            return;
        wanted.insert(key, 0);
        wantedRows.push_back(masterRow);
    };
    // The distinct values of each key field, for a text that lists them;
    // a read of all keys or a join needs none.
    std::vector<QVariantList> lists(keyFields.size());
    const auto listValues = [&] {
        std::vector<QSet<QString>> listed(keyFields.size());
        for (const int masterRow : wantedRows)
            for (size_t p = 0; p < keyFields.size(); ++p) {
                const QVariant v = m_master->valueAt(masterRow, keyFields[p]);
                bool null = false;
                if (!listed[p].contains(keyOf(v, &null))) {
                    listed[p].insert(keyOf(v, &null));
                    lists[p].append(v);
                }
            }
    };
    Connection *c = Connection::find(m_databaseName);
    if (!c)
        raiseDatabaseError(QStringLiteral("The database connection '%1' of %2 does not exist.").arg(m_databaseName, objectName()));
    // A grouped text joined with the master's text reads the groups of all
    // the master's keys at once. Otherwise one whose keys need more than one
    // list is read once for all keys: each list costs a walk of the key's
    // index anyway; so is a text that covers its master (no rows of other
    // keys to skip).
    // The rows of all keys, read ahead: taken whatever the number of keys.
    const bool ahead = m_detailCoversMaster && !sql.grouped() && !cache.hasColumns() && m_rowCount == 0 && m_ahead
                       && m_ahead->serves(sql.allKeysText(m_allKeysCondition), [this](const QString &name) { return param(name); });
    const bool joinable = !ahead && (sql.grouped() || m_detailReadWithMaster) && masterJoinable(c);
    const int keysPerList = sql.grouped() ? kKeysPerGroupedRead : kKeysPerRead;
    const bool wholeRead = sql.grouped() || m_detailCoversMaster;
    const int batch = joinable ? INT_MAX : wholeRead ? keysPerList + 1 : kKeysPerRead;
    const int visible = m_master->recordCount();
    for (int pos = std::max(m_master->m_pos, 0); pos < visible && wanted.size() < batch; ++pos)
        want(m_master->storageRow(pos));
    for (int row = 0; row < m_master->m_rowCount && wanted.size() < batch; ++row)
        want(row);
    if (wanted.isEmpty())
        return;
    const bool allKeys = ahead || (wholeRead && wanted.size() > keysPerList);
    if (allKeys)
        for (int row = 0; row < m_master->m_rowCount; ++row)
            want(row);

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
    QList<Column> columns;
    bool read = false;
    if (joinable) {
        // Check and read in one transaction: the keys the check finds are
        // those the join reads.
        const ReadScope scope(c);
        const QString joined = masterJoinText(c, keyFields, wanted);
        if (joined.isEmpty())
            cache.masterJoinFailed = true;
        else {
            try {
                columns = readRows(c, joined, [this](const QString &name) { return masterReadParam(name); }, !first);
                read = true;
            } catch (const DatabaseError &) {
                if (m_values.rowCount() != size_t(m_rowCount))
                    throw;  // failed while fetching: the rows held are not whole
                cache.masterJoinFailed = true;  // the master's text cannot be joined: read all keys
            }
        }
    }
    if (!read && joinable && !sql.grouped()) {
        readDetailBatch(keyFields);  // cannot be joined after all: key lists, one batch at a time
        return;
    }
    if (!read && allKeys) {
        columns = readRows(c, sql.allKeysText(m_allKeysCondition), valueOf, !first);
    } else if (!read) {
        listValues();
        std::vector<int> counts;
        for (const QVariantList &l : lists)
            counts.push_back(int(l.size()));
        columns = readRows(c, sql.text(counts), valueOf, !first);
    }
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

QVariant Dataset::masterReadParam(const QString &name) const
{
    const QString masterName = KeyedDetailSql::masterParamOf(name);
    if (masterName.isEmpty())
        return param(name);
    for (const auto &p : m_master->m_readParams)
        if (p.first.compare(masterName, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

bool Dataset::masterJoinable(Connection *c) const
{
    // The master's rows must be those its text read, through this
    // connection, and the connection's reads must share a transaction.
    const Dataset &m = *m_master;
    return !m_detailCache->masterJoinFailed && c->isReadOnly() && !m.m_readText.isEmpty()
           && m.m_readVersion == m.m_dataVersion && !m.m_hasSubset && Connection::find(m.m_databaseName) == c;
}

QString Dataset::masterJoinText(Connection *c, const std::vector<int> &keyFields, const QHash<QString, int> &wanted)
{
    const Dataset &m = *m_master;
    QStringList columns;
    for (int f : keyFields)
        columns.append(m.m_fields[size_t(f)]->fieldName());
    const KeyedDetailSql &sql = m_detailCache->sql();
    const QString joined = sql.masterJoinText(m.m_readText, columns);
    if (joined.isEmpty())
        return {};
    if (m.m_readTransaction != 0 && m.m_readTransaction == c->readTransaction())
        return joined;  // the master was read in this transaction: its text returns its keys
    // Read in another transaction: each key of the master's rows must still
    // be among the keys its text returns now.
    QSqlQuery q(c->database());
    q.setForwardOnly(true);
    const QString keysText = KeyedDetailSql::masterKeysText(m.m_readText, columns);
    Connection::countStatement();
    const bool bound =
        prepareAndBind(q, toPositional(keysText), [this](const QString &name) { return masterReadParam(name); });
    if (bound)
        tellSentRead(q);
    if (!bound || !q.exec()) {
        m_detailCache->masterJoinFailed = true;
        return {};
    }
    QSet<QString> found;
    while (q.next()) {
        QString key;
        bool null = false;
        for (int i = 0; i < int(keyFields.size()); ++i) {
            key += keyOf(q.value(i), &null);
            key += QChar(0x1f);
        }
        if (!null)
            found.insert(key);
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        if (!found.contains(it.key()))
            return {};
    return joined;
}

}  // namespace data
