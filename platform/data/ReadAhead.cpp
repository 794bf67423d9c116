// A statement read on a worker thread over an attachment of its own.

#include "platform/data/ReadAhead.h"

#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/QueryRows.h"
#include "platform/data/SqlParams.h"
#include "platform/data/StatementCount.h"

#include <QAtomicInteger>
#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <ibase.h>

namespace data {

namespace {

// Numbers the connection names. Qt keeps connections by name for the whole process, so two reads
// running at once must not share one.
QAtomicInteger<int> g_aheadAttachments;

std::function<void()> &stopObserver()
{
    static std::function<void()> observer;
    return observer;
}

// Thrown by the row callback to leave fetchRowsAhead() midway, and caught in run().
struct AheadStopped {};

}  // namespace

ReadAhead::ReadAhead(Connection &connection, QString text, Params params, QObject *context,
                     std::function<void()> whenDone)
    : m_text(std::move(text)), m_params(std::move(params)), m_context(context), m_whenDone(std::move(whenDone))
{
    // The settings are copied here, on the caller's thread, because a Qt connection may be used
    // only on the thread that made it. The worker opens its own from these copies.
    const QSqlDatabase db = connection.database();
    m_host = db.hostName();
    m_port = db.port();
    m_database = db.databaseName();
    m_user = db.userName();
    m_password = db.password();
    m_options = db.connectOptions();
    m_perChar = bytesPerChar(db);
    const QString qtName = QStringLiteral("data.ahead.%1").arg(++g_aheadAttachments);
    // Started last, since run() reads the members set above without a lock.
    m_thread = std::thread([this, qtName] { run(qtName); });
}

ReadAhead::~ReadAhead()
{
    // Set before the handle is looked at. If the worker has not yet published its handle, there is
    // nothing to cancel, but it tests m_stop after publishing and skips the statement.
    m_stop = true;
    {
        // Held during the cancel as well: the worker needs this lock to clear the handle before
        // closing, so the attachment cannot be closed in the meantime.
        const std::lock_guard<std::mutex> lock(m_handleMutex);
        if (m_handle != 0) {
            if (stopObserver())
                stopObserver()();
            ISC_STATUS_ARRAY status{};
            isc_db_handle h = isc_db_handle(m_handle);
            fb_cancel_operation(status, &h, fb_cancel_raise);  // a statement still running stops at once
        }
    }
    // Already joined if take() was called. Otherwise the wait is required, as the worker uses this
    // object's members to its end.
    if (m_thread.joinable())
        m_thread.join();
}

void ReadAhead::setStopObserver(std::function<void()> observer) { stopObserver() = std::move(observer); }

bool ReadAhead::serves(const QString &text, const std::function<QVariant(const QString &)> &valueOf) const
{
    if (m_taken || text != m_text)
        return false;
    for (const auto &[name, value] : m_params) {
        const QVariant now = valueOf(name);
        // The type is compared too, because QVariant can find values of different types equal,
        // such as the int 1 and the double 1.0, and the statement was run with the earlier type.
        if (now.typeId() != value.typeId() || now != value)
            return false;
    }
    return true;
}

void ReadAhead::run(const QString &qtName)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), qtName);
        db.setHostName(m_host);
        db.setPort(m_port);
        db.setDatabaseName(m_database);
        db.setUserName(m_user);
        db.setPassword(m_password);
        db.setConnectOptions(m_options);
        if (!db.open()) {
            // Failures are kept as text, since an exception leaving the thread's function would
            // end the program; take() raises them on the caller's thread.
            m_error = errorText(db.lastError());
        } else {
            rememberDatabase(db);
            if (const QVariant h = db.driver()->handle(); h.canConvert<uint>()) {
                const std::lock_guard<std::mutex> lock(m_handleMutex);
                m_handle = quintptr(h.toUInt());
            }
            try {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                const PositionalSql p = toPositional(m_text);
                // Names match without regard to case, and the first match wins. A name not among
                // the parameters gives an invalid QVariant.
                const auto valueOf = [this](const QString &name) {
                    for (const auto &param : std::as_const(m_params))
                        if (param.first.compare(name, Qt::CaseInsensitive) == 0)
                            return param.second;
                    return QVariant();
                };
                const bool bound = !m_stop && prepareAndBind(q, p, valueOf);
                if (bound)
                    tellSentRead(q);
                if (bound && q.exec()) {
                    // Described before the rows are fetched, because the query is moved away below
                    // and the store needs the column types first.
                    m_rows.columns = describeColumns(describedColumns(q), m_perChar);
                    std::vector<QMetaType::Type> types;
                    for (const auto &c : std::as_const(m_rows.columns.columns))
                        types.push_back(c.type);
                    m_rows.values.reset(types, true);
                    QSqlError failure;
                    // This thread stores the rows while two others fetch them and make their values.
                    m_rows.count = fetchRowsAhead(std::move(q), m_rows.columns, m_rows.values, failure, [this](qint64) {
                        // Tested as rows arrive, so a stop during a long fetch does not wait for
                        // the last row.
                        if (m_stop)
                            throw AheadStopped();
                    });
                    if (failure.isValid())
                        m_error = errorText(failure);
                } else if (q.lastError().isValid()) {
                    m_error = errorText(q.lastError());
                }
            } catch (const AheadStopped &) {
                m_error = QStringLiteral("The read was stopped.");
            }
            {
                const std::lock_guard<std::mutex> lock(m_handleMutex);
                m_handle = 0;  // before the number can name another attachment
            }
            db.close();
        }
    }
    // Outside the block above, so that the database and query objects are gone first; Qt requires
    // that before a connection is removed.
    QSqlDatabase::removeDatabase(qtName);
    m_done.set();
    // Queued, so the callback runs on the context's thread and after m_done is set. It is skipped
    // when the object is being destroyed.
    if (m_whenDone && m_context && !m_stop)
        QMetaObject::invokeMethod(m_context, m_whenDone, Qt::QueuedConnection);
}

ReadAhead::Rows ReadAhead::take()
{
    // Waits for the worker to finish; after the join, the rows and the error can be read without a
    // lock.
    if (m_thread.joinable())
        m_thread.join();
    if (m_taken)
        raiseDatabaseError(QStringLiteral("The rows read ahead were taken already.\n%1").arg(m_text));
    // Set before a failure is raised, so a failed read also counts as taken and serves() no longer
    // offers it.
    m_taken = true;
    if (!m_error.isEmpty())
        raiseStatementError(m_error, m_text);
    return std::move(m_rows);
}

}  // namespace data
