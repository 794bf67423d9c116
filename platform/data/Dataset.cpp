// The dataset: its source, opening, the rows it reads and takes from the local engine.

#include "platform/data/Dataset.h"

#include "platform/data/Connection.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/ReadAhead.h"
#include "platform/data/ReadProgress.h"
#include "platform/data/RowFetch.h"
#include "platform/data/SqlParams.h"
#include "platform/data/StatementCount.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>
#include <thread>

namespace data {

namespace {

void trimRight(QVariant &v)
{
    // data() would clear the null flag: a NULL stays NULL.
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return;
    QString &s = *static_cast<QString *>(v.data());
    qsizetype n = s.size();
    if (n == 0 || s.at(n - 1) != QLatin1Char(' '))
        return;
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    s.truncate(n);
}

std::vector<QMetaType::Type> columnTypes(const QList<Column> &columns)
{
    std::vector<QMetaType::Type> types;
    for (const Column &c : columns)
        types.push_back(c.type);
    return types;
}

std::function<void(const data::Dataset::Fetch &)> &fetchObserver()
{
    static std::function<void(const data::Dataset::Fetch &)> observer;
    return observer;
}

}  // namespace

// Moves a result's values into a value store as its rows come. CHAR columns
// of a result (the local engine marks them) are held right-trimmed.
class Dataset::StoreSink : public localsql::RowSink {
public:
    void begin(const QList<Column> &columns) override
    {
        this->columns = columns;
        trim.clear();
        for (const Column &c : columns)
            trim.push_back(c.fixedChar && c.type == QMetaType::QString);
        values.reset(columnTypes(columns), true);
        rows = 0;
    }
    // A text that repeats in its column is held once, as readRows() holds it.
    void row(QVariant *row) override
    {
        for (size_t c = 0; c < trim.size(); ++c)
            value(int(c), std::move(row[c]));
        ++rows;
    }
    // The store's columns are apart: each may be filled from a thread of its own.
    bool takesColumns() const override { return true; }
    void expectRows(qsizetype count) override { rows = int(count); }
    void value(int c, QVariant &&value) override
    {
        if (values.appendShared(c, value, trim[size_t(c)]))
            return;
        if (trim[size_t(c)])
            trimRight(value);
        values.append(c, std::move(value));
    }

    QList<Column> columns;
    std::vector<bool> trim;
    ValueStore values;
    int rows = 0;
};

Dataset::Dataset(QObject *parent) : QObject(parent) {}

Dataset *makeDataset(QObject *parent, const QString &name, const QString &databaseName, const QStringList &sqlLines)
{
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
    for (const auto &d : std::as_const(m_details))
        if (d)
            d->m_master = nullptr;
}

// --- Source ---------------------------------------------------------------

void Dataset::setDatabaseName(const QString &name) { m_databaseName = name; }

void Dataset::setConnection(Connection *connection) { m_databaseName = connection ? connection->databaseName() : QString(); }

void Dataset::setSql(const QString &text)
{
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
    close();
    m_inMemory = true;
    fetchFromResult(rows);
    afterOpen();
}

void Dataset::setRowsFrom(const std::function<void(localsql::RowSink &)> &produce)
{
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
    closeRows(/*keepDetailRows*/ true);
    open();
}

// --- State -------------------------------------------------------------------

void Dataset::open()
{
    if (m_open || m_openPending)
        return;
    if (m_openOnDemand && !m_inMemory && !m_master) {
        m_openPending = true;
        return;
    }
    openNow();
}

void Dataset::openAhead()
{
    if (m_open || m_openPending)
        return;
    if (m_master && m_ahead) {
        // Its rows of all keys are being read (readDetailsAhead): the first
        // ask takes them for the master's row of that moment.
        m_openPending = true;
        return;
    }
    Connection *c = m_inMemory || m_master || !m_tableName.isEmpty() ? nullptr : Connection::find(m_databaseName);
    const TextInfo &info = textInfo();
    if (!c || info.namesConnections || info.text.trimmed().isEmpty()) {
        open();
        return;
    }
    QList<QPair<QString, QVariant>> params;
    for (const QString &name : info.params)
        params.append({name, paramValue(name)});
    // Taken here only when the take cannot fail: an event handler raises nothing.
    startAhead(c, info.text, params, [this] {
        if (m_openPending && m_ahead && !m_ahead->failed()
            && m_ahead->serves(textInfo().text, [this](const QString &name) { return paramValue(name); }))
            openNow();
    });
    m_openPending = true;
}

void Dataset::startAhead(Connection *c, const QString &text, const QList<QPair<QString, QVariant>> &params,
                         std::function<void()> whenDone)
{
    m_ahead.reset();
    Connection::countStatement();
    if (fetchObserver()) {
        Fetch fetch{c->databaseName(), text, {}, this};
        for (const auto &[name, value] : params)
            fetch.params.insert(name, value);
        fetchObserver()(fetch);
    }
    m_ahead = std::make_unique<ReadAhead>(*c, text, params, this, std::move(whenDone));
}

void Dataset::openNow()
{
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
    for (const QString &name : parameterNames(text))
        params.insert(name, paramValue(name));
    c->exec(text, params);
}

void Dataset::setFetchObserver(std::function<void(const Fetch &)> observer) { fetchObserver() = std::move(observer); }

void Dataset::fetchFromDatabase()
{
    const TextInfo table{QStringLiteral("SELECT * FROM ") + m_tableName, false, {}};
    const TextInfo &info = m_tableName.isEmpty() ? textInfo() : table;
    const QString &text = info.text;
    if (text.trimmed().isEmpty())
        raiseDatabaseError(QStringLiteral("%1: there is no SQL text to open.").arg(objectName()));
    if (info.namesConnections) {
        QMap<QString, QVariant> params;
        for (const QString &name : info.params)
            params.insert(name, paramValue(name));
        if (fetchObserver())
            fetchObserver()({m_databaseName, text, params, this});
        const localsql::ConnectionResolver resolve =
            [](const QString &name) -> std::optional<localsql::ResolvedConnection> {
            Connection *c = Connection::find(name);
            if (!c)
                return std::nullopt;
            return localsql::ResolvedConnection{c->database(), c->physicalId()};
        };
        try {
            StoreSink sink;
            // Off this thread while a progress box is up, so that it shows and paints.
            if (!runWatched([&] { localsql::run(text, params, m_databaseName, resolve, sink, {m_groupJoinsInMemory}); },
                            [this] { return ReadProgress{objectName(), QStringLiteral("Running the query"), 0}; }))
                throw ReadCancelled();
            takeRows(sink);
        } catch (const localsql::LocalSqlError &e) {
            throw DatabaseError(e.what());
        }
        return;
    }

    Connection *c = Connection::find(m_databaseName);
    if (!c)
        raiseDatabaseError(QStringLiteral("The database connection '%1' of %2 does not exist.").arg(m_databaseName, objectName()));
    if (m_detailCache && m_detailCache->usable())
        m_detailCache.reset();  // its rows are replaced; one that cannot serve is kept, so it is not tried again
    QList<QPair<QString, QVariant>> params;
    for (const QString &name : info.params)
        params.append({name, paramValue(name)});
    readRows(c, text, [&params](const QString &name) {
        for (const auto &p : std::as_const(params))
            if (p.first.compare(name, Qt::CaseInsensitive) == 0)
                return p.second;
        return QVariant();
    }, false);
    m_readText = text;
    m_readParams = std::move(params);
    m_readVersion = m_dataVersion;
    m_readTransaction = m_lastReadTransaction;
}

QList<Column> Dataset::readRows(Connection *c, const QString &text,
                                const std::function<QVariant(const QString &)> &valueOf, bool append)
{
    m_readText.clear();
    c->beginRead();
    struct ReadGuard {
        Connection *c;
        ~ReadGuard() { c->endRead(); }
    } guard{c};
    m_lastReadTransaction = c->readTransaction();

    const bool watched = readProgressWatched();
    const auto stopIfCancelled = [&](const QString &stage, qint64 rows) {
        if (watched && !reportReadProgress({objectName(), stage, rows}))
            throw ReadCancelled();
    };
    if (!append && m_ahead && m_ahead->serves(text, valueOf)) {
        // Counted and shown to the fetch observer when it started.
        const std::unique_ptr<ReadAhead> ahead = std::move(m_ahead);
        stopIfCancelled(QStringLiteral("Reading rows"), 0);
        while (watched && !ahead->waitFinished(std::chrono::milliseconds(20)))  // the box shows and takes Cancel meanwhile
            stopIfCancelled(QStringLiteral("Reading rows"), 0);  // a cancelled read ahead stops as it goes
        ReadAhead::Rows read = ahead->take();
        m_lastReadTransaction = 0;  // read in a transaction of its own
        buildFields(read.columns.columns);
        m_values = std::move(read.values);
        m_rowCount = int(read.count);
        m_hasSubset = false;
        m_subset.clear();
        ++m_dataVersion;
        return read.columns.columns;
    }

    QSqlQuery q(c->database());
    q.setForwardOnly(true);
    const PositionalSql p = toPositional(text);
    Connection::countStatement();
    if (fetchObserver()) {
        Fetch fetch{c->databaseName(), text, {}, this};
        for (const QString &name : p.names)
            fetch.params.insert(name, valueOf(name));
        fetchObserver()(fetch);
    }
    stopIfCancelled(QStringLiteral("Running the query"), 0);
    bool ran = prepareAndBind(q, p, valueOf);
    if (ran)
        tellSentRead(q);
    // The engine's work before the first row runs off this thread while a
    // progress box is up, so that the box shows, paints and takes Cancel.
    if (ran && !runWatched([&] { ran = q.exec(); },
                           [this] { return ReadProgress{objectName(), QStringLiteral("Running the query"), 0}; }))
        throw ReadCancelled();
    if (!ran) {
        // A statement the Cancel stopped in the engine fails: say it was cancelled.
        stopIfCancelled(QStringLiteral("Running the query"), 0);
        raiseStatementError(errorText(q.lastError()), text);
    }

    if (!q.isSelect() && c->isReadOnly())
        raiseDatabaseError(QStringLiteral("The connection %1 (alias %2) is read-only; the statement was not applied.\n%3")
                  .arg(c->databaseName(), c->alias(), text));
    const FetchColumns described = describeColumns(c->columnsOf(text, q), bytesPerChar(c->database()));
    const QList<Column> &columns = described.columns;
    if (append && columns.size() != m_dataColumns)
        raiseDatabaseError(QStringLiteral("%1: the rows read for the master differ in their columns.\n%2").arg(objectName(), text));
    ValueStore fresh;
    if (!append) {
        buildFields(columns);
        fresh.reset(columnTypes(columns), true);
    }
    ValueStore &values = append ? m_values : fresh;
    stopIfCancelled(QStringLiteral("Reading rows"), 0);
    const size_t firstRow = values.rowCount();
    QSqlError failure;
    size_t rows = 0;
    if (watched) {
        // The engine does most of a sorted or grouped statement's work at the
        // first fetch: the rows are fetched off this thread too, which tells
        // the hooks how many have come.
        std::atomic<qint64> fetched = 0;
        std::atomic<bool> stop = false;
        struct Stopped {};
        const auto counted = [&](qint64 read) {
            fetched = read;
            if (stop)
                throw Stopped();
        };
        const bool goOn = runWatched(
            [&] {
                try {
                    rows = fetchRows(q, described, values, failure, counted);
                } catch (const Stopped &) {
                }
            },
            [&] { return ReadProgress{objectName(), QStringLiteral("Reading rows"), fetched}; }, &stop);
        if (!goOn)
            throw ReadCancelled();
        stopIfCancelled(QStringLiteral("Reading rows"), qint64(rows - firstRow));  // the count at the end
    } else {
        rows = fetchRows(q, described, values, failure);
    }
    if (failure.isValid()) {
        stopIfCancelled(QStringLiteral("Reading rows"), qint64(rows - firstRow));
        raiseStatementError(errorText(failure), text);
    }
    if (!append)
        m_values = std::move(fresh);
    m_rowCount = int(rows);
    m_hasSubset = false;
    m_subset.clear();
    if (!append)
        ++m_dataVersion;
    return columns;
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
    m_readText.clear();
    m_detailCache.reset();
    m_hasSubset = false;
    m_subset.clear();
    ++m_dataVersion;
}

}  // namespace data
