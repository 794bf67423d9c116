#include "db/ScratchDatabases.h"

#include "platform/core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <ibase.h>

#include <memory>
#include <stdexcept>

namespace db {

namespace {

std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

// The server's message for a failed call, one line per status entry.
QString statusText(const ISC_STATUS *status)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        lines << QString::fromUtf8(buffer);
    return lines.join(QLatin1Char('\n'));
}

QByteArray quotedPath(const QString &path)
{
    QString q = path;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return ("'" + q + "'").toUtf8();
}

// Runs each statement in a transaction of its own, so that later statements
// see the metadata of earlier ones.
void runStatements(const QString &path, const QStringList &statements)
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    const QByteArray file = path.toUtf8();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const auto addText = [&dpb](char tag, const QByteArray &value) {
        dpb.append(tag);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    addText(char(isc_dpb_user_name), "SYSDBA");
    addText(char(isc_dpb_lc_ctype), "UTF8");
    if (isc_attach_database(status, short(file.size()), file.constData(), &handle, short(dpb.size()),
                            dpb.constData()))
        throw failure(QStringLiteral("Cannot open database %1: %2").arg(path, statusText(status)));

    for (const QString &statement : statements) {
        isc_tr_handle tr = 0;
        const QByteArray sql = statement.toUtf8();
        bool ok = !isc_start_transaction(status, &tr, 1, &handle, 0, nullptr);
        if (ok)
            ok = !isc_dsql_execute_immediate(status, &handle, &tr, 0, sql.constData(), SQL_DIALECT_V6,
                                             nullptr);
        if (ok)
            ok = !isc_commit_transaction(status, &tr);
        if (!ok) {
            const QString message = statusText(status);
            ISC_STATUS_ARRAY ignored{};
            if (tr)
                isc_rollback_transaction(ignored, &tr);
            isc_detach_database(ignored, &handle);
            throw failure(QStringLiteral("Database %1: statement failed: %2\n%3")
                              .arg(path, statement, message));
        }
    }
    isc_detach_database(status, &handle);
}

// Empty schema databases built once per process, copied for every scratch set.
class TemplateCache {
public:
    QString templateFor(const QString &alias)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_dir) {
            m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/posreport-schema-XXXXXX");
            if (!m_dir->isValid())
                throw failure(QStringLiteral("Cannot create a temporary folder for the schema databases"));
        }
        const QString file = m_dir->filePath(alias + ".FDB");
        if (!QFileInfo::exists(file)) {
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
    static TemplateCache cache;
    return cache;
}

}  // namespace

void createDatabase(const QString &path, const QString &ddl)
{
    const QFileInfo info(path);
    if (info.exists())
        throw failure(QStringLiteral("Cannot create database %1: the file exists").arg(path));
    if (!QDir().mkpath(info.absolutePath()))
        throw failure(QStringLiteral("Cannot create database %1: cannot create its folder").arg(path));

    const QByteArray create = "CREATE DATABASE " + quotedPath(path) +
                              " USER 'SYSDBA' PASSWORD '' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &handle, &tr, 0, create.constData(), SQL_DIALECT_V6, nullptr))
        throw failure(QStringLiteral("Cannot create database %1: %2").arg(path, statusText(status)));
    isc_detach_database(status, &handle);

    const QStringList statements = splitStatements(ddl);
    if (!statements.isEmpty())
        runStatements(path, statements);
}

QString schemaDdl(const QString &alias)
{
    const QString upper = alias.toUpper();
    if (upper != "POSSYS" && upper != "POSAPP" && upper != "POSSTK")
        throw failure(QStringLiteral("No schema for the database alias \"%1\"").arg(alias));
    QFile file(QStringLiteral(":/db/") + upper.toLower() + ".sql");
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("The schema script of %1 is missing from the program").arg(upper));
    return QString::fromUtf8(file.readAll());
}

QStringList splitStatements(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QStringList current;
    bool inComment = false;
    for (const QString &raw : script.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (inComment) {
            inComment = !line.contains(QLatin1String("*/"));
            continue;
        }
        if (current.isEmpty()) {
            if (line.isEmpty() || line.startsWith(QLatin1String("--")))
                continue;
            if (line.startsWith(QLatin1String("/*"))) {
                inComment = !line.contains(QLatin1String("*/"));
                continue;
            }
            const auto term = setTerm.match(line);
            if (term.hasMatch()) {
                // "SET TERM ^ ;" ends with the old terminator; the new one is its first word.
                QString next = term.captured(1);
                if (next.endsWith(terminator) && next.size() > terminator.size())
                    next.chop(terminator.size());
                terminator = next;
                continue;
            }
        }
        QString text = raw;
        while (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (line.endsWith(terminator)) {
            text = text.trimmed();
            text.chop(terminator.size());
            current << text;
            const QString statement = current.join(QLatin1Char('\n')).trimmed();
            if (!statement.isEmpty())
                statements << statement;
            current.clear();
        } else if (!line.startsWith(QLatin1String("--"))) {
            current << text;
        }
    }
    const QString rest = current.join(QLatin1Char('\n')).trimmed();
    if (!rest.isEmpty())
        statements << rest;
    return statements;
}

QSqlDatabase openFirebird(const QString &connectionName, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        const QString message = db.lastError().text();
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
        QFile::remove(file);
        if (!QFile::copy(templateCache().templateFor(alias), file))
            throw failure(QStringLiteral("Cannot copy the empty %1 database to %2").arg(alias, file));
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
    const QString file = path(alias);
    const QString name = "scratch-exec-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = openFirebird(name, file);
        db.transaction();
        QSqlQuery query(db);
        if (query.exec(sql)) {
            db.commit();
        } else {
            error = query.lastError().text();
            db.rollback();
        }
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw failure(QStringLiteral("Database %1: statement failed: %2\n%3").arg(file, sql, error));
}

QSqlDatabase ScratchDatabases::connection(const QString &alias)
{
    const QString key = alias.toUpper();
    const QString file = path(key);
    auto it = m_connections.constFind(key);
    if (it != m_connections.constEnd())
        return QSqlDatabase::database(*it);
    const QString name = "scratch-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "-" + key;
    QSqlDatabase db = openFirebird(name, file);
    m_connections.insert(key, name);
    return db;
}

}  // namespace db
