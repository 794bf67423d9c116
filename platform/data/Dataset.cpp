// The dataset: its source, parameters and master, opening and closing, and
// the rows it holds in memory.

#include "platform/data/Dataset.h"

#include "platform/data/Connection.h"
#include "platform/data/DatasetStoreSink.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/ReadAhead.h"
#include "platform/data/SqlParams.h"

#include <QRegularExpression>

namespace data {

// Keeps a dataset's rows in a store and moves the dataset between closed, pending and open. Rows
// come either from its SQL on a connection looked up by name, or from a caller through setRows,
// which marks the dataset as in-memory so that reopening sends no query. Caller-supplied rows pass
// through a StoreSink into takeRows, and afterOpen completes every opening. Master and detail
// datasets point at each other, so both ends of the link change together. Each change of the SQL
// text drops the parsed text information.
Dataset::Dataset(QObject *parent) : QObject(parent) {}

Dataset *makeDataset(QObject *parent, const QString &name, const QString &databaseName, const QStringList &sqlLines)
{
    // Nothing is opened here. The parent deletes the dataset; with a null parent that falls to the
    // caller.
    auto *dataset = new Dataset(parent);
    dataset->setObjectName(name);
    dataset->setDatabaseName(databaseName);
    dataset->setSqlLines(sqlLines);
    return dataset;
}

Dataset::Dataset(const ResultSet &rows, QObject *parent) : QObject(parent) { setRows(rows); }

Dataset::~Dataset()
{
    for (const auto &c : std::as_const(m_lookupConnections))
        disconnect(c);
    if (m_master)
        m_master->m_details.removeAll(this);
    // Details may outlive their master. Without the link, paramValue falls back to their own
    // parameters.
    for (const auto &d : std::as_const(m_details))
        if (d)
            d->m_master = nullptr;
}

// --- Source ---------------------------------------------------------------

void Dataset::setDatabaseName(const QString &name) { m_databaseName = name; }

// Only the name is kept, and the connection is looked up again at each use. Null clears the name.
void Dataset::setConnection(Connection *connection) { m_databaseName = connection ? connection->databaseName() : QString(); }

void Dataset::setSql(const QString &text)
{
    // Splits at CR LF alone, so a bare LF stays inside its line and sqlText() returns the same
    // text. Empty text leaves one empty line, whereas clearSql() leaves none.
    m_sql = text.split(QStringLiteral("\r\n"));
    m_textInfo.reset();
}

void Dataset::setSqlLines(const QStringList &lines)
{
    m_sql = lines;
    m_textInfo.reset();
}

void Dataset::addSql(const QString &line)
{
    m_sql.append(line);
    m_textInfo.reset();
}

void Dataset::clearSql()
{
    m_sql.clear();
    m_textInfo.reset();
}

QString Dataset::sqlText() const { return m_sql.join(QStringLiteral("\r\n")); }

const Dataset::TextInfo &Dataset::textInfo() const
{
    // Parsed at the first request and kept until the SQL text changes, which also ends the use of
    // the returned reference.
    if (!m_textInfo) {
        TextInfo info;
        info.text = sqlText();
        info.namesConnections = localsql::namesConnections(info.text);
        info.params = parameterNames(info.text);
        m_textInfo = std::move(info);
    }
    return *m_textInfo;
}

void Dataset::setTableName(const QString &table)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!table.isEmpty() && !identifier.match(table).hasMatch())
        raiseDatabaseError(QStringLiteral("'%1' is not a valid table name.").arg(table));
    m_tableName = table;
}

void Dataset::setRows(const ResultSet &rows)
{
    // Closes while m_inMemory still describes the old rows, because closeRows() empties the store
    // only for rows that came from a database.
    close();
    m_inMemory = true;
    fetchFromResult(rows);
    afterOpen();
}

void Dataset::setRowsFrom(const std::function<void(localsql::RowSink &)> &produce)
{
    // The rows are produced before anything is closed: the producer may read this very dataset,
    // and if it throws, the old rows stay.
    StoreSink sink;
    produce(sink);
    close();
    m_inMemory = true;
    takeRows(sink);
    afterOpen();
}

void Dataset::setRows(const Dataset &source, const std::vector<int> &positions)
{
    source.openIfPending();
    setRowsFrom([&source, &positions](localsql::RowSink &sink) {
        sink.begin(source.dataColumns());
        std::vector<QVariant> row(size_t(source.m_dataColumns));
        // Positions are taken in the order given, repeats included: {2, 0, 2} yields three rows,
        // the last equal to the first.
        for (const int pos : positions) {
            const size_t from = size_t(source.storageRow(pos));
            for (int c = 0; c < source.m_dataColumns; ++c)
                row[size_t(c)] = source.m_values.value(from, c);
            sink.row(row.data());
        }
    });
}

void Dataset::appendRecord(const QVariantList &values)
{
    if (!m_open || !m_inMemory)
        raiseDatabaseError(QStringLiteral("Rows can only be appended to an open in-memory dataset (%1).").arg(objectName()));
    // Missing values become null and surplus ones are ignored: two values for three columns leave
    // the third null.
    for (int c = 0; c < m_dataColumns; ++c)
        m_values.append(c, c < values.size() ? QVariant(values.at(c)) : QVariant());
    ++m_rowCount;
    ++m_dataVersion;
    invalidateCaches();
    // The new row joins the view where its order puts it (after equal keys,
    // as a stable sort of all rows would), so appending stays cheap.
    const int row = m_rowCount - 1;
    int pos = row;
    if (m_hasView) {
        pos = insertIntoView(row);
        if (pos < 0)
            pos = recordCount() - 1;  // filtered out: the last visible row becomes current
    }
    emit rowsChanged();
    setPosition(pos);
    m_bof = m_eof = false;
}

// --- Parameters and master/detail ---------------------------------------------

void Dataset::setParam(const QString &name, const QVariant &value)
{
    for (auto &p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

QVariant Dataset::param(const QString &name) const
{
    for (const auto &p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

QStringList Dataset::paramNames() const { return textInfo().params; }

void Dataset::clearParams() { m_params.clear(); }

QVariant Dataset::paramValue(const QString &name) const
{
    // A field of the open master wins over a parameter of the same name, even when its value is
    // null.
    if (m_master && m_master->isOpen()) {
        if (const Field *f = m_master->findField(name))
            return f->value();
    }
    return param(name);
}

void Dataset::setMasterSource(Dataset *master)
{
    if (master == m_master)
        return;
    // Walks up from the proposed master. If B's master is A and C's is B, giving A the master C
    // reaches A again and is refused before any link changes.
    for (Dataset *m = master; m; m = m->m_master)
        if (m == this)
            raiseDatabaseError(QStringLiteral("%1 cannot be its own master.").arg(objectName()));
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = master;
    if (master)
        master->m_details.append(this);
    if (m_open)
        refresh();
}

void Dataset::masterMoved()
{
    if (!m_open || m_inMemory)
        return;
    // The detail cache survives this close, so openNow() can try it before sending the query.
    closeRows(/*keepDetailRows*/ true);
    open();
}

// --- State -------------------------------------------------------------------

void Dataset::open()
{
    if (m_open || m_openPending)
        return;
    // Opening is only noted here, so a failing statement raises later, when the rows are asked
    // for. A detail is never deferred.
    if (m_openOnDemand && !m_inMemory && !m_master) {
        m_openPending = true;
        return;
    }
    openNow();
}


void Dataset::openNow()
{
    // Cleared before fetching, so a failure leaves the dataset closed rather than pending, and
    // open() can try again.
    m_openPending = false;
    if (m_open)
        return;
    if (m_inMemory) {
        afterOpen();
        return;
    }
    try {
        if (!openFromDetailCache())
            fetchFromDatabase();
    } catch (...) {
        // Without the master's rows none of its details' rows are asked for:
        // stop the reads started for them (a cancelled extraction).
        for (Dataset *detail : std::as_const(m_details))
            detail->m_ahead.reset();
        throw;
    }
    afterOpen();
}

void Dataset::close() { closeRows(false); }

void Dataset::closeRows(bool keepDetailRows)
{
    if (m_openPending)
        m_ahead.reset();  // closed before its rows were asked for
    m_openPending = false;
    if (!m_open)
        return;
    m_open = false;
    if (!keepDetailRows)
        m_detailCache.reset();
    // Rows stay in the store when they are in-memory, which have no query to bring them back, or
    // when the detail cache was kept.
    if (!m_inMemory && !m_detailCache) {
        m_values.clear();
        ++m_editCount;
        m_rowCount = 0;
        m_readText.clear();
    }
    m_view.clear();
    m_hasView = false;
    m_subset.clear();
    m_hasSubset = false;
    m_pos = -1;
    m_bof = m_eof = true;
    invalidateCaches();
    emit closed();
}

void Dataset::refresh()
{
    // Read before close() resets the position. It is a row number, not a key, so changed data may
    // put another record there.
    const int rec = recNo();
    close();
    open();
    if (rec > 1)
        setRecNo(rec);
}

QList<Connection *> Dataset::readOnlyConnectionsOf(const QList<Dataset *> &datasets)
{
    QList<Connection *> out;
    QSet<const Dataset *> seen;
    QList<const Dataset *> pending(datasets.cbegin(), datasets.cend());
    // Follows masters, details and lookup datasets. Master and detail lead back to each other, so
    // `seen` is what ends the walk. In-memory datasets add no connection, but their neighbours are
    // still visited.
    while (!pending.isEmpty()) {
        const Dataset *d = pending.takeLast();
        if (!d || seen.contains(d))
            continue;
        seen.insert(d);
        Connection *c = d->m_inMemory ? nullptr : Connection::find(d->m_databaseName);
        if (c && c->isReadOnly() && !out.contains(c))
            out.append(c);
        pending.append(d->m_master);
        for (const Dataset *detail : d->m_details)
            pending.append(detail);
        for (const auto &f : d->m_extraFields)  // lookup definitions, open or not
            pending.append(f->m_lookupDataset);
    }
    return out;
}

void Dataset::execSql()
{
    Connection *c = Connection::find(m_databaseName);
    if (!c)
        raiseDatabaseError(QStringLiteral("The database connection '%1' of %2 does not exist.").arg(m_databaseName, objectName()));
    const QString text = sqlText();
    QVariantMap params;
    // Values follow paramValue()'s order, master first; a name set nowhere is passed as null.
    for (const QString &name : parameterNames(text))
        params.insert(name, paramValue(name));
    c->exec(text, params);
}

void Dataset::fetchFromResult(const ResultSet &rows)
{
    ResultSet copy = rows;
    fetchFromResult(std::move(copy));
}

void Dataset::fetchFromResult(ResultSet &&rows)
{
    StoreSink sink;
    sink.begin(rows.columns);
    // The result's values move into the store row by row, so the two are
    // not held whole at the same time.
    for (auto &row : rows.rows) {
        // Fits each row to the column count, padding short rows with nulls, since the sink
        // receives only a pointer without a length.
        row.resize(rows.columns.size());
        sink.row(row.data());
        row = {};
    }
    takeRows(sink);
}

void Dataset::takeRows(StoreSink &sink)
{
    buildFields(sink.columns);
    sink.values.endSharing();
    m_values = std::move(sink.values);
    m_rowCount = sink.rows;
    // These describe the previous rows and must not outlive them. The view is not reset here;
    // closeRows() does that.
    m_readText.clear();
    m_detailCache.reset();
    m_hasSubset = false;
    m_subset.clear();
    ++m_dataVersion;
}

}  // namespace data
