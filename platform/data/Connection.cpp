// Named database connections: opening, the registry, statements and read transactions.
#include "platform/data/Connection.h"
#include "platform/data/StatementCount.h"

#include "platform/data/Aliases.h"
#include "platform/data/QueryRows.h"
#include "platform/data/SqlParams.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QThread>
#include <ctime>
#include <optional>
#include <utility>
#include <ibase.h>
#include <vector>

namespace data {

namespace {

QMutex g_registryMutex;
QHash<QString, Connection *> &registry()
{
    static QHash<QString, Connection *> connections;
    return connections;
}

// The engine's handles of the open connections, for cancelling from another
// thread: a handle leaves the list before its connection closes.
QMutex g_attachmentsMutex;
std::vector<std::pair<const Connection *, isc_db_handle>> g_attachments;

void forgetAttachment(const Connection *c)
{
    QMutexLocker lock(&g_attachmentsMutex);
    std::erase_if(g_attachments, [c](const auto &a) { return a.first == c; });
}

// Result columns as the driver describes them, by database and then by
// statement text, shared by all the process's connections: a window's fresh
// connections find their statements described by the window before. A
// statement written to a database may change its tables' columns, and the
// process letting the database go may see it changed when it comes back:
// both forget its descriptions. A description made while one was forgotten
// is not kept.
QMutex g_columnsMutex;
QHash<QString, QHash<QString, QSqlRecord>> g_columns;
quint64 g_columnsForgotten = 0;

void forgetColumns(const QString &physicalId)
{
    QMutexLocker lock(&g_columnsMutex);
    g_columns.remove(physicalId);
    ++g_columnsForgotten;
}

QAtomicInteger<int> g_counter;
QAtomicInteger<quint64> g_readTransactions;

// The driver turns each timestamp read into local time through the C
// library, which with TZ unset looks /etc/localtime up again on every call
// (a file status per value). Naming that same file in TZ makes it read once.
void pinLocalTimeZone()
{
    static const bool pinned = [] {
        if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
            return false;
        qputenv("TZ", ":/etc/localtime");
        tzset();
        return true;
    }();
    Q_UNUSED(pinned);
}

// Attachments given back by closed connections. Each window's connections
// would otherwise attach anew and fill the engine's statement cache of that
// attachment again (about 10 ms each, and as much for the first statements);
// an idle attachment goes to the next connection of the same thread with the
// same database, user and character set. No transaction is open on one. One
// is kept only while another connection of the process holds its database,
// so closing the last connection still frees the file for other programs.
struct IdleAttachment {
    QString key;
    QString qtName;
    QString physicalId;
    // Held, not looked up by name: a name reads only on the thread that
    // added it, and whichever thread lets the attachment go detaches it.
    QSqlDatabase db;
};
QMutex g_idleMutex;
std::vector<IdleAttachment> g_idle;  // the most recently given back last
constexpr size_t kIdleKept = 8;

QString attachmentKey(const AliasSettings &s)
{
    return QStringList{QString::number(quintptr(QThread::currentThread())), s.hostName, QString::number(s.port),
                       s.path, s.user, s.password, s.charset}
        .join(QChar(0x1f));
}

void closeAttachment(IdleAttachment &a)
{
    a.db.close();
    a.db = QSqlDatabase();
    QSqlDatabase::removeDatabase(a.qtName);
}

// An idle attachment for `key`, taken out of the pool; nullopt when there is none.
std::optional<IdleAttachment> takeIdle(const QString &key)
{
    QMutexLocker lock(&g_idleMutex);
    for (auto it = g_idle.rbegin(); it != g_idle.rend(); ++it) {
        if (it->key != key)
            continue;
        IdleAttachment taken = std::move(*it);
        g_idle.erase(std::next(it).base());
        return taken;
    }
    return std::nullopt;
}

void giveBackIdle(IdleAttachment given)
{
    IdleAttachment oldest;
    {
        QMutexLocker lock(&g_idleMutex);
        g_idle.push_back(std::move(given));
        if (g_idle.size() <= kIdleKept)
            return;
        oldest = std::move(g_idle.front());
        g_idle.erase(g_idle.begin());
    }
    closeAttachment(oldest);
}

// Closes the idle attachments to the database `physicalId` (or all),
// whichever threads made them.
void closeIdle(const QString &physicalId = {})
{
    std::vector<IdleAttachment> closing;
    {
        QMutexLocker lock(&g_idleMutex);
        std::erase_if(g_idle, [&](IdleAttachment &a) {
            if (!physicalId.isEmpty() && a.physicalId != physicalId)
                return false;
            closing.push_back(std::move(a));
            return true;
        });
    }
    for (IdleAttachment &a : closing)
        closeAttachment(a);
}

bool anyIdle()
{
    QMutexLocker lock(&g_idleMutex);
    return !g_idle.empty();
}

}  // namespace

Connection::Connection(const QString &databaseName, const QString &alias, bool readOnly, bool connectNow,
                       QObject *parent)
    : QObject(parent), m_name(databaseName), m_alias(alias.toUpper()), m_readOnly(readOnly)
{
    if (m_name.trimmed().isEmpty())
        throw DatabaseError("A database connection needs a name.");
    {
        QMutexLocker lock(&g_registryMutex);
        const QString key = m_name.toLower();
        if (registry().contains(key))
            throw DatabaseError(
                QStringLiteral("A database connection named %1 already exists.").arg(m_name).toStdString());
        registry().insert(key, this);
    }
    pinLocalTimeZone();
    setObjectName(m_name);
    m_qtName = QStringLiteral("data.%1.%2").arg(m_name).arg(++g_counter);
    if (connectNow) {
        try {
            open();
        } catch (...) {
            QMutexLocker lock(&g_registryMutex);
            registry().remove(m_name.toLower());
            throw;
        }
    }
}

Connection::~Connection()
{
    {
        QMutexLocker lock(&g_registryMutex);
        auto it = registry().find(m_name.toLower());
        if (it != registry().end() && it.value() == this)
            registry().erase(it);
    }
    close();
    const bool created = m_db.isValid();
    m_db = QSqlDatabase();
    if (created)
        QSqlDatabase::removeDatabase(m_qtName);
}

Connection *Connection::find(const QString &databaseName)
{
    QMutexLocker lock(&g_registryMutex);
    return registry().value(databaseName.toLower(), nullptr);
}

bool Connection::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

void Connection::open()
{
    waitForWorker();
    if (isOpen())
        return;
    const AliasSettings s = readAlias(m_alias);
    const QString key = attachmentKey(s);
    for (std::optional<IdleAttachment> idle = takeIdle(key); idle; idle = takeIdle(key)) {
        if (!idle->db.isOpen()) {
            closeAttachment(*idle);
            continue;
        }
        if (m_db.isValid()) {
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_qtName);
        }
        m_db = std::move(idle->db);
        m_qtName = idle->qtName;
        break;
    }
    m_key = key;
    if (isOpen()) {
        m_physicalId = s.physicalId();
        rememberDatabase(m_db);
        rememberAttachment();
        return;
    }
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_qtName);
    if (!m_db.isValid())
        throw DatabaseError(
            QStringLiteral("Alias %1: the Firebird database driver is not available.").arg(m_alias).toStdString());
    m_db.setHostName(s.hostName);
    m_db.setPort(s.port);
    m_db.setDatabaseName(s.path);
    m_db.setUserName(s.user);
    m_db.setPassword(s.password);
    m_db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + s.charset);
    if (!m_db.open()) {
        const QString text = errorText(m_db.lastError());
        const QString where = s.isServer() ? s.physicalId() : QDir::toNativeSeparators(s.path);
        const bool busy = text.contains(QStringLiteral("already opened"), Qt::CaseInsensitive)
                          || text.contains(QStringLiteral("lock"), Qt::CaseInsensitive);
        const QString message = busy ? QStringLiteral("Alias %1: the database %2 is held by another process (%3).")
                                     : QStringLiteral("Alias %1: cannot open the database %2: %3");
        throw DatabaseError(message.arg(m_alias, where, text).toStdString());
    }
    m_physicalId = s.physicalId();
    rememberDatabase(m_db);
    rememberAttachment();
}

void Connection::rememberAttachment()
{
    const QVariant handle = m_db.driver()->handle();
    if (handle.canConvert<uint>()) {
        QMutexLocker lock(&g_attachmentsMutex);
        g_attachments.emplace_back(this, isc_db_handle(handle.toUInt()));
    }
}

void Connection::close()
{
    waitForWorker();
    dropPrepared();
    forgetAttachment(this);
    if (m_db.isValid() && m_db.isOpen()) {
        if (!m_inRead && !m_inWrite && !m_key.isEmpty() && databaseHeldElsewhere()) {
            // The attachment stays for the next connection; this one attaches anew under its own name.
            giveBackIdle({m_key, m_qtName, m_physicalId, std::exchange(m_db, QSqlDatabase())});
            m_qtName = QStringLiteral("data.%1.%2").arg(m_name).arg(++g_counter);
        } else {
            m_db.close();
            closeIdle(m_physicalId);
            forgetColumns(m_physicalId);
        }
    }
    m_key.clear();
    m_inRead = false;
    m_inWrite = false;
    m_readDepth = 0;
}

bool Connection::databaseHeldElsewhere() const
{
    QMutexLocker lock(&g_registryMutex);
    for (const Connection *c : std::as_const(registry()))
        if (c != this && c->m_physicalId == m_physicalId && c->isOpen())
            return true;
    return false;
}

QSqlDatabase Connection::database()
{
    open();
    return m_db;
}

QString Connection::physicalId()
{
    open();
    return m_physicalId;
}

namespace {

struct WriteObserver {
    std::function<void(const Connection::Write &)> observe;
    bool keepValues = true;
};

WriteObserver &writeObserver()
{
    static WriteObserver observer;
    return observer;
}

void observeWrite(const Connection &c, Connection::Write::Step step, const QString &text = {},
                  const QVariantMap &params = {}, const QVariantList *values = nullptr)
{
    const WriteObserver &o = writeObserver();
    if (!o.observe)
        return;
    Connection::Write w{c.alias(), step, text, params, values != nullptr, {}};
    if (values && o.keepValues)
        w.values = *values;
    o.observe(w);
}

}  // namespace

void Connection::setWriteObserver(std::function<void(const Write &)> observer, bool keepValues)
{
    writeObserver() = {std::move(observer), keepValues};
}

struct Connection::Prepared {
    QString sql;
    PositionalSql positional;
    QSqlQuery query;
};

void Connection::dropPrepared() { m_prepared.reset(); }

QSqlRecord Connection::columnsOf(const QString &text, const QSqlQuery &query)
{
    constexpr qsizetype kKept = 256;  // a program sends a few dozen distinct reads to a database
    quint64 forgotten = 0;
    {
        QMutexLocker lock(&g_columnsMutex);
        if (const auto db = g_columns.constFind(m_physicalId); db != g_columns.cend())
            if (const auto it = db->constFind(text); it != db->cend())
                return *it;
        forgotten = g_columnsForgotten;
    }
    const QSqlRecord rec = describedColumns(query);
    QMutexLocker lock(&g_columnsMutex);
    if (forgotten == g_columnsForgotten) {
        QHash<QString, QSqlRecord> &known = g_columns[m_physicalId];
        if (known.size() >= kKept)
            known.clear();
        known.insert(text, rec);
    }
    return rec;
}

void Connection::exec(const QString &sql, const QVariantMap &params)
{
    observeWrite(*this, Write::Step::Statement, sql, params);
    const auto value = [&](const QString &name) {
        if (const auto exact = params.constFind(name); exact != params.cend())
            return exact.value();
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    // Without parameters the text goes as written (":name" may be a
    // procedure variable of an EXECUTE BLOCK).
    if (params.isEmpty())
        return run(sql, false, {}, {});
    run(sql, true, [&value](QSqlQuery &q, const QStringList &names) {
        for (int i = 0; i < names.size(); ++i)
            q.bindValue(i, value(names.at(i)));
    }, {});
}

namespace {

// The driver reads a statement's parameters from its result's list of bound
// values. QSqlResult::bindValue names each positional parameter again
// (":%1") and looks that name up at every call, a large share of a block of
// many rows; so the list is handed over whole.
struct BoundValues : QSqlResult {
    static QVariantList &of(const QSqlQuery &q) { return (q.result()->*&BoundValues::boundValues)(); }
};

}  // namespace

void Connection::execPositional(const QString &sql, QVariantList values, const QString &shownAs)
{
    observeWrite(*this, Write::Step::Statement, sql, {}, &values);
    // The query takes the caller's list over; it keeps it until its next statement.
    run(sql, false, [&values](QSqlQuery &q, const QStringList &) { BoundValues::of(q) = std::move(values); },
        shownAs);
}

void Connection::run(const QString &sql, bool named, const Binder &bind, const QString &shownAs)
{
    if (m_readOnly)
        throw DatabaseError(
            QStringLiteral("The connection %1 (alias %2) is read-only.").arg(m_name, m_alias).toStdString());
    open();
    forgetColumns(m_physicalId);  // the statement may change a table's columns
    const QString &shown = shownAs.isEmpty() ? sql : shownAs;
    // Each statement runs in its own transaction, committed when it succeeds.
    const bool own = !m_inWrite && m_db.transaction();
    countStatement();
    QSqlQuery single(m_db);
    QSqlQuery *q = &single;
    bool ok = true;
    if (!bind) {
        ok = q->exec(sql);
    } else if (!m_inWrite) {
        const PositionalSql positional = named ? toPositional(sql) : PositionalSql{sql, {}};
        ok = q->prepare(positional.text);
        if (ok) {
            bind(*q, positional.names);
            ok = q->exec();
        }
    } else {
        if (!m_prepared || m_prepared->sql != sql) {
            dropPrepared();
            m_prepared = std::make_unique<Prepared>(
                Prepared{sql, named ? toPositional(sql) : PositionalSql{sql, {}}, QSqlQuery(m_db)});
            if (!m_prepared->query.prepare(m_prepared->positional.text)) {
                const QString text = errorText(m_prepared->query.lastError());
                dropPrepared();
                raiseStatementError(text, shown);
            }
        }
        q = &m_prepared->query;
        bind(*q, m_prepared->positional.names);
        ok = q->exec();
    }
    if (!ok) {
        const QString text = errorText(q->lastError());
        if (q != &single)
            dropPrepared();
        if (own)
            m_db.rollback();
        raiseStatementError(text, shown);
    }
    q->finish();
    if (own && !m_db.commit())
        throw DatabaseError(QStringLiteral("%1\n%2").arg(errorText(m_db.lastError()), shown).toStdString());
}

void Connection::beginWrite()
{
    if (m_readOnly)
        throw DatabaseError(
            QStringLiteral("The connection %1 (alias %2) is read-only.").arg(m_name, m_alias).toStdString());
    open();
    if (m_inWrite || !m_db.transaction())
        throw DatabaseError(QStringLiteral("%1: a write transaction cannot be started: %2")
                                .arg(m_name, errorText(m_db.lastError()))
                                .toStdString());
    m_inWrite = true;
    observeWrite(*this, Write::Step::Begin);
}

void Connection::commitWrite()
{
    waitForWorker();
    if (!m_inWrite)
        return;
    m_inWrite = false;
    dropPrepared();
    observeWrite(*this, Write::Step::Commit);
    if (!m_db.commit()) {
        const QString text = errorText(m_db.lastError());
        m_db.rollback();
        throw DatabaseError(text.toStdString());
    }
}

void Connection::rollbackWrite()
{
    waitForWorker();
    if (!m_inWrite)
        return;
    m_inWrite = false;
    dropPrepared();
    observeWrite(*this, Write::Step::Rollback);
    m_db.rollback();
}

void Connection::cancelRunningStatements()
{
    QMutexLocker lock(&g_attachmentsMutex);
    for (auto &a : g_attachments) {
        ISC_STATUS_ARRAY status{};
        isc_db_handle handle = a.second;
        fb_cancel_operation(status, &handle, fb_cancel_raise);  // an idle connection has nothing to stop
    }
}

void Connection::closeAll()
{
    QList<Connection *> all;
    {
        QMutexLocker lock(&g_registryMutex);
        all = registry().values();
    }
    for (Connection *c : std::as_const(all)) {
        if (!c->isOpen())
            continue;
        c->rollbackWrite();
        if (c->m_inRead)
            c->m_db.rollback();
        c->close();
    }
    closeIdle();
}

bool Connection::anyOpen()
{
    {
        QMutexLocker lock(&g_attachmentsMutex);
        if (!g_attachments.empty())
            return true;
    }
    return anyIdle();
}

quint64 Connection::statementsSent() { return data::statementsSent(); }

void Connection::countStatement() { data::countStatement(); }

void Connection::beginRead()
{
    open();
    if (m_readOnly && m_readDepth++ == 0) {
        m_inRead = m_db.transaction();
        m_readId = g_readTransactions.fetchAndAddRelaxed(1) + 1;
    }
}

void Connection::endRead()
{
    waitForWorker();
    if (!m_readOnly || m_readDepth == 0 || --m_readDepth > 0)
        return;
    if (m_inRead) {
        m_db.rollback();
        m_inRead = false;
    }
}

}  // namespace data
