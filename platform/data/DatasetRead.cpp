// A Dataset's reads from the databases: in place on its connection (off this
// thread while a progress box watches), through the local engine for a text
// naming its tables' databases, or taken from a read started ahead.

#include "platform/data/Dataset.h"

#include "platform/data/Connection.h"
#include "platform/data/DatasetStoreSink.h"
#include "platform/data/ReadAhead.h"
#include "platform/data/ReadProgress.h"
#include "platform/data/RowFetch.h"
#include "platform/data/SqlParams.h"
#include "platform/data/StatementCount.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>

namespace data {

namespace {

std::function<void(const data::Dataset::Fetch &)> &fetchObserver()
{
    static std::function<void(const data::Dataset::Fetch &)> observer;
    return observer;
}

}  // namespace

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
    const auto take = [this] {
        if (m_openPending && m_ahead && !m_ahead->failed()
            && m_ahead->serves(textInfo().text, [this](const QString &name) { return paramValue(name); }))
            openNow();
    };
    // Not while a worker reads on a connection (a progress box lets events
    // in meanwhile): opening, this dataset's details would read beside it.
    startAhead(c, info.text, params, [this, take] { Connection::whenNoWorkerUse(this, take); });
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
        // The worker's while it runs: the connections the text names and its own.
        QStringList names = localsql::connectionNames(text);
        names.append(m_databaseName);
        QList<Connection *> uses;
        for (const QString &name : std::as_const(names))
            if (Connection *c = Connection::find(name); c && !uses.contains(c))
                uses.append(c);
        try {
            StoreSink sink;
            // Off this thread while a progress box is up, so that it shows and paints.
            if (!runWatched([&] { localsql::run(text, params, m_databaseName, resolve, sink, {m_groupJoinsInMemory}); },
                            [this] { return ReadProgress{objectName(), QStringLiteral("Running the query"), 0}; },
                            nullptr, uses))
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
                           [this] { return ReadProgress{objectName(), QStringLiteral("Running the query"), 0}; },
                           nullptr, {c}))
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
            [&] { return ReadProgress{objectName(), QStringLiteral("Reading rows"), fetched}; }, &stop, {c});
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

}  // namespace data
