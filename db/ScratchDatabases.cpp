// Scratch databases for tests, copied from empty schema templates.

#include "db/ScratchDatabases.h"

#include "db/FirebirdApi.h"
#include "platform/core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <stdexcept>

namespace db {

namespace {

// Gives a test its own Firebird databases. The constructor copies an empty template for each alias
// into the data folder and records it in Aliases.ini; after that, exec changes a file through a
// short-lived connection, while connection keeps one per alias until the destructor closes it.
// Both find their file through path, which upper-cases the alias and throws when the set does not
// have it. The files stay on disk when the object goes.
std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

// Empty schema databases, copied for every scratch set: the ones the build
// made for the current scripts when present, otherwise built once per process.
class TemplateCache {
public:
    QString templateFor(const QString &alias)
    {
        const QString prebuilt = QStringLiteral(DB_SCHEMA_TEMPLATE_DIR "/") + schemaTemplateFileName(alias);
        if (QFileInfo::exists(prebuilt))
            return prebuilt;
        // Held through the whole build, so a second thread asking for the same alias waits and
        // then finds the finished file.
        QMutexLocker lock(&m_mutex);
        if (!m_dir) {
            m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/posreport-schema-XXXXXX");
            if (!m_dir->isValid())
                throw failure(QStringLiteral("Cannot create a temporary folder for the schema databases"));
        }
        const QString file = m_dir->filePath(alias + ".FDB");
        if (!QFileInfo::exists(file)) {
            // The next call takes an existing file for a finished template, so a half-built one
            // must not survive a failure.
            try {
                createDatabase(file, schemaDdl(alias));
            } catch (...) {
                QFile::remove(file);
                throw;
            }
        }
        return file;
    }

private:
    QMutex m_mutex;
    std::unique_ptr<QTemporaryDir> m_dir;
};

TemplateCache &templateCache()
{
    // Static, so all sets in the process share the templates, and QTemporaryDir deletes its folder
    // at exit.
    static TemplateCache cache;
    return cache;
}

}  // namespace

QSqlDatabase openFirebird(const QString &connectionName, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        const QString message = db.lastError().text();
        // The error text is read first, then the handle is dropped: Qt wants no QSqlDatabase left
        // on a connection when it is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw failure(QStringLiteral("Cannot open database %1: %2").arg(path, message));
    }
    return db;
}

ScratchDatabases::ScratchDatabases(const QString &appDir, const QStringList &aliases)
    : m_appDir(QDir(appDir).absolutePath())
{
    const QString dataDir = m_appDir + "/data";
    if (!QDir().mkpath(dataDir))
        throw failure(QStringLiteral("Cannot create the folder %1").arg(dataDir));
    platform::IniFile ini(m_appDir + "/Aliases.ini");
    for (const QString &name : aliases) {
        const QString alias = name.toUpper();
        const QString file = dataDir + "/" + alias + ".FDB";
        // QFile::copy does not overwrite, so a file left by an earlier set has to go first.
        QFile::remove(file);
        if (!QFile::copy(templateCache().templateFor(alias), file))
            throw failure(QStringLiteral("Cannot copy the empty %1 database to %2").arg(alias, file));
        // The copy takes on the template's permissions; a read-only template would otherwise give
        // a database that cannot be written.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::WriteGroup);
        m_paths.insert(alias, file);
        ini.writeString(alias, "DATABASE", "data/" + alias + ".FDB");
        ini.writeString(alias, "CHARSET", "UTF8");
        ini.writeString(alias, "USER", "SYSDBA");
        ini.writeString(alias, "PASSWORD", QString());
    }
}

ScratchDatabases::~ScratchDatabases()
{
    for (const QString &name : std::as_const(m_connections)) {
        {
            // False keeps a closed connection from being reopened here; the block ends the handle
            // before the name is removed.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QString ScratchDatabases::path(const QString &alias) const
{
    const auto it = m_paths.constFind(alias.toUpper());
    if (it == m_paths.constEnd())
        throw failure(QStringLiteral("The scratch databases have no alias \"%1\"").arg(alias));
    return *it;
}

void ScratchDatabases::exec(const QString &alias, const QString &sql)
{
    exec(alias, QStringList{sql});
}

void ScratchDatabases::exec(const QString &alias, const QStringList &statements)
{
    // Looked up before the empty check, so an unknown alias throws even with no statements.
    const QString file = path(alias);
    if (statements.isEmpty())
        return;
    const QString name = "scratch-exec-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Declared outside the block so that the throw can wait until the connection is gone. If error
    // is set while failed is empty, the commit went wrong.
    QString error;
    QString failed;
    {
        QSqlDatabase db = openFirebird(name, file);
        db.transaction();
        QSqlQuery query(db);
        for (const QString &sql : statements) {
            if (!query.exec(sql)) {
                error = query.lastError().text();
                failed = sql;
                break;
            }
        }
        if (error.isEmpty()) {
            if (!db.commit())
                error = db.lastError().text();
        } else {
            db.rollback();
        }
        // The query still holds a result on the connection, so it is released before the close.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw failure(failed.isEmpty() ? QStringLiteral("Database %1: commit failed: %2").arg(file, error)
                                       : QStringLiteral("Database %1: statement failed: %2\n%3").arg(file, failed, error));
}

QSqlDatabase ScratchDatabases::connection(const QString &alias)
{
    const QString key = alias.toUpper();
    const QString file = path(key);
    auto it = m_connections.constFind(key);
    // Looking the name up also reopens the connection if a caller has closed it.
    if (it != m_connections.constEnd())
        return QSqlDatabase::database(*it);
    const QString name = "scratch-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "-" + key;
    QSqlDatabase db = openFirebird(name, file);
    m_connections.insert(key, name);
    return db;
}

}  // namespace db
