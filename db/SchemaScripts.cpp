// The compiled-in schema scripts, split into statements and run on a new database.

#include "db/SchemaScripts.h"

#include "db/FirebirdApi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace db {

namespace {

// Finds the schema script for a database alias and turns a script into a new database file.
// createDatabase() makes the file with one direct API call, detaches, then splits the script and
// runs its statements in order over a fresh connection. The first failing statement throws and
// ends the run, leaving the file with the statements already committed. The template name is
// computed from the script's text, so a changed script gets a different name.
std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

// Makes the path an SQL string literal; a quote inside it is doubled, so it's.fdb becomes
// 'it''s.fdb'.
QByteArray quotedPath(const QString &path)
{
    QString q = path;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return ("'" + q + "'").toUtf8();
}

// Runs each statement in a transaction of its own, so that later statements
// see the metadata of earlier ones. Scratch files are throw-away, so they skip
// the synchronous page writes.
void runStatements(const QString &path, const QStringList &statements)
{
    FbConnection connection(path, FbConnection::Writes::Async);
    for (const QString &statement : statements) {
        connection.execute(statement);
        connection.commit();
    }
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
        throw failure(QStringLiteral("Cannot create database %1: %2").arg(path, firebirdStatusText(status)));
    // CREATE DATABASE leaves the handle attached to the new file. It is released here because
    // runStatements() attaches again with its own write setting.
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

QString schemaTemplateFileName(const QString &alias)
{
    // The hash covers the script's content and the alias is upper-cased, so "posapp" and "POSAPP"
    // give the same name.
    const QByteArray key = QCryptographicHash::hash(schemaDdl(alias).toUtf8(), QCryptographicHash::Sha1).toHex();
    return alias.toUpper() + "-" + QString::fromLatin1(key.left(12)) + ".FDB";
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
        // Block comments are dropped by whole lines, so a statement has to begin on a line after
        // the one holding the closing mark.
        if (inComment) {
            inComment = !line.contains(QLatin1String("*/"));
            continue;
        }
        // Blank lines, block comments and SET TERM are recognised only between statements; once a
        // statement has begun, they are kept as part of its text.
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
                // With ";" in force, "SET TERM ^;" captures "^;" and is cut to "^", while "SET
                // TERM ^ ;" already captures "^". The size test keeps a capture equal to the old
                // terminator from becoming empty.
                if (next.endsWith(terminator) && next.size() > terminator.size())
                    next.chop(terminator.size());
                terminator = next;
                continue;
            }
        }
        QString text = raw;
        while (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        // Only the end of a line is tested, so "a; b;" on one line stays one statement. Under "^",
        // the semicolons inside a procedure body do not split it.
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
    // A last statement without a terminator is still returned.
    const QString rest = current.join(QLatin1Char('\n')).trimmed();
    if (!rest.isEmpty())
        statements << rest;
    return statements;
}

}  // namespace db
