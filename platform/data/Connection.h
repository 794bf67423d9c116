#pragma once

// Named database connections, opened by alias without a login prompt.

#include "platform/data/DatabaseError.h"

#include <QList>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <thread>

class QSqlQuery;

namespace data {

// A connection registered process-wide under its database name ("dbSys"),
// matched case-insensitively; a second connection with the same name is
// refused. It opens at creation (connectNow) or at first use. A read-only
// connection reads inside a transaction that never commits and refuses exec().
class Connection : public QObject {
    Q_OBJECT
public:
    // Raises DatabaseError for an empty or duplicate name, and for an alias
    // that cannot be opened when connectNow is set.
    Connection(const QString &databaseName, const QString &alias, bool readOnly = false, bool connectNow = false,
               QObject *parent = nullptr);
    ~Connection() override;

    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    static Connection *find(const QString &databaseName);

    // Asks the engine to stop the statement each open connection runs now;
    // the statement then fails with the engine's "cancelled" error. Safe from
    // any thread (the program's end on a signal calls it from its watcher).
    static void cancelRunningStatements();
    // Rolls back and closes every connection of the process, and the
    // attachments kept for reuse (the thread that opened them, at the
    // program's end).
    static void closeAll();
    // Whether any connection of the process is open, or an attachment kept for reuse.
    static bool anyOpen();

    const QString &databaseName() const { return m_name; }
    const QString &alias() const { return m_alias; }
    bool isReadOnly() const { return m_readOnly; }

    // Opens when not open yet; raises DatabaseError "Alias <ALIAS>: ...".
    void open();
    bool isOpen() const;
    void close();

    // The open Qt connection (opened on first use).
    QSqlDatabase database();
    // Canonical database file path, or host:path for a server (opens on first use).
    QString physicalId();

    // Runs one writing statement and commits it. Named parameters (":name")
    // are bound from `params`; without params the text runs as written. Raises DatabaseError on failure or when the
    // connection is read-only.
    void exec(const QString &sql, const QVariantMap &params = {});
    // The same with "?" parameters bound in order from `values` (the text is
    // sent as written: ":name" stays a block's variable), the list handed to
    // the driver whole. A failure names `shownAs` in place of the text when
    // given (a long generated block).
    void execPositional(const QString &sql, QVariantList values, const QString &shownAs = {});

    // Statements sent to any database by this process (datasets and exec());
    // tests read it to check how many statements a walk sends.
    static quint64 statementsSent();
    // Each write step of any connection as it is sent (benchmarks replay
    // them); `keepValues` false leaves a positional statement's values out.
    struct Write {
        enum class Step { Begin, Statement, Commit, Rollback };
        QString alias;
        Step step = Step::Statement;
        QString text;
        QVariantMap params;   // exec()'s named parameters
        bool positional = false;
        QVariantList values;  // execPositional()'s values, when kept
    };
    static void setWriteObserver(std::function<void(const Write &)> observer, bool keepValues = true);
    static void countStatement();

    // The columns of `query`, just executed with `text`. The Qt driver reads
    // the definition of every scaled numeric column from the system tables
    // each time it is asked, so a statement sent again (the next item of an
    // enquiry, the next window's table) is described once per database while
    // the process holds it; a statement written to it forgets them.
    QSqlRecord columnsOf(const QString &text, const QSqlQuery &query);

    // Brackets a read: a read-only connection reads inside its own
    // transaction, which the outermost endRead() rolls back (nothing was
    // written, so nothing commits or syncs to disk). Reads nest: a list
    // opened while another dataset fetches shares its transaction.
    void beginRead();
    void endRead();
    // The read transaction open now (a number never used again), 0 when
    // none is: rows read under the same number saw the same data.
    quint64 readTransaction() const { return m_inRead ? m_readId : 0; }

    // A write of several statements as one: between beginWrite() and
    // commitWrite() exec() joins one transaction instead of committing each
    // statement; rollbackWrite() undoes all of them. Raises DatabaseError on a
    // read-only connection or when the commit fails.
    void beginWrite();
    void commitWrite();
    void rollbackWrite();
    bool inWrite() const { return m_inWrite; }

    // A worker thread's use of connections: a statement run or fetched off
    // the thread that owns them while a progress box lets that thread handle
    // events. Until the use ends, that thread waits for it before it uses one
    // of them itself, and whenNoWorkerUse() holds its actions back.
    class WorkerUse {
    public:
        // Taken on the connections' thread before the worker starts.
        explicit WorkerUse(const QList<Connection *> &connections);
        // On the connections' thread: runs the actions held back meanwhile
        // once no connection is in a worker's use.
        ~WorkerUse();
        // The worker is done with them (called by the worker as it ends; once).
        void end();
        WorkerUse(const WorkerUse &) = delete;
        WorkerUse &operator=(const WorkerUse &) = delete;

    private:
        QList<Connection *> m_connections;
        bool m_ended = false;
    };
    bool inWorkerUse() const;
    // Runs `action` now when no connection is in a worker's use; else once
    // none is, queued to `context`'s thread (dropped when `context` is gone):
    // work an event brings that would read beside the worker (rows read
    // ahead taken, which opens a dataset and its details).
    static void whenNoWorkerUse(QObject *context, std::function<void()> action);

private:
    QString m_name;
    QString m_alias;
    QString m_qtName;
    QString m_physicalId;
    QString m_key;  // where the open attachment goes when this connection closes
    void rememberAttachment();
    bool databaseHeldElsewhere() const;
    bool m_readOnly = false;
    bool m_inRead = false;
    bool m_inWrite = false;
    int m_readDepth = 0;
    quint64 m_readId = 0;
    QSqlDatabase m_db;
    // Within one write, the statement exec() ran last stays prepared: a
    // refill of many rows sends one statement many times, and each prepare
    // costs the driver a look at every numeric column's definition.
    struct Prepared;
    std::unique_ptr<Prepared> m_prepared;
    void dropPrepared();
    using Binder = std::function<void(QSqlQuery &query, const QStringList &names)>;
    void run(const QString &sql, bool named, const Binder &bind, const QString &shownAs);
    // Waits while a worker that this thread lent the connection to uses it.
    void waitForWorker() const;
    int m_workerUses = 0;      // guarded by the worker uses' mutex
    std::thread::id m_lender;  // the thread that lent it, while in use
};

// Keeps one read transaction of each read-only connection given across
// several reads (a data module's lists, a report's run); no-op for others.
class ReadScope {
public:
    explicit ReadScope(Connection *c) : ReadScope(QList<Connection *>{c}) {}
    explicit ReadScope(const QList<Connection *> &connections)
    {
        for (Connection *c : connections) {
            if (!c)
                continue;
            c->beginRead();
            m_connections.append(c);
        }
    }
    ~ReadScope()
    {
        for (Connection *c : std::as_const(m_connections))
            c->endRead();
    }
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

private:
    QList<Connection *> m_connections;
};

// One write transaction of a connection: every exec() inside stands only
// when commit() is reached; leaving the scope without it rolls all back.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection &c) : m_c(c) { m_c.beginWrite(); }
    ~WriteTransaction()
    {
        if (m_c.inWrite())
            m_c.rollbackWrite();
    }
    void commit() { m_c.commitWrite(); }
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

private:
    Connection &m_c;
};

}  // namespace data
