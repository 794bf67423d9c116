#pragma once

// Scratch application folders and databases for tests.

#include "db/SchemaScripts.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Scratch databases for tests, built from the schema scripts of db/.
namespace db {

// Opens a new connection named connectionName on a database file through the
// QIBASE driver (user SYSDBA, UTF8). Throws std::runtime_error naming the file
// when the open fails; the caller removes the connection when done.
QSqlDatabase openFirebird(const QString &connectionName, const QString &path);

// A scratch application folder's databases: appDir/data/<ALIAS>.FDB built from
// the schema scripts, and appDir/Aliases.ini naming them:
//   [POSSYS]
//   DATABASE=data/POSSYS.FDB
//   CHARSET=UTF8
//   USER=SYSDBA
//   PASSWORD=
// Each schema is built once per process and byte-copied for every new set.
class ScratchDatabases {
public:
    explicit ScratchDatabases(const QString &appDir,
                              const QStringList &aliases = {"POSSYS", "POSAPP", "POSSTK"});
    ~ScratchDatabases();
    ScratchDatabases(const ScratchDatabases &) = delete;
    ScratchDatabases &operator=(const ScratchDatabases &) = delete;

    // Absolute path of the alias's database file.
    QString path(const QString &alias) const;
    // Runs one statement on its own connection, commits and detaches, so the
    // file is free again for the code under test.
    void exec(const QString &alias, const QString &sql);
    // Runs the statements in order on one connection and in one transaction
    // (a fixture's rows in one attachment): all are committed or, when one
    // fails, none, and the error names the failing statement.
    void exec(const QString &alias, const QStringList &statements);
    // An open connection on the alias's database, owned by this object (the
    // same one on every call; removed when the object goes).
    QSqlDatabase connection(const QString &alias);

private:
    QString m_appDir;
    QHash<QString, QString> m_paths;        // upper-case alias -> file
    QHash<QString, QString> m_connections;  // upper-case alias -> connection name
};

}  // namespace db
