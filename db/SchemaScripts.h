#pragma once

// The schema scripts of the three databases and the creation of empty ones.

#include <QString>
#include <QStringList>

// The schema scripts of the three databases (compiled into the program) and
// the creation of empty databases from them.
namespace db {

// Creates an empty dialect-3 UTF8 database file at path (it must not exist),
// then runs the statements of ddl on it. Throws std::runtime_error naming the
// file and, for a failing statement, the statement and the server's message.
void createDatabase(const QString &path, const QString &ddl = {});

// The schema script of POSSYS, POSAPP or POSSTK (case-insensitive). Throws
// std::runtime_error for another alias.
QString schemaDdl(const QString &alias);

// File name of an empty database built from the alias's current script
// ("POSAPP-<key>.FDB"): a prebuilt file of that name matches the script.
QString schemaTemplateFileName(const QString &alias);

// The statements of a script: split at a terminator that ends a line
// (";" unless "SET TERM" changes it), with comment lines and blank lines
// dropped and the terminator removed.
QStringList splitStatements(const QString &script);

}  // namespace db
