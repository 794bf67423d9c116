// The one-database copy of the benchmarks' bare fetches.

#include "bench/support/OneDatabase.h"

#include "db/SchemaScripts.h"
#include "platform/core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstdio>

namespace bench {

void writeAliases(const QString &source, const QString &appDir, const QMap<QString, QString> &files)
{
    platform::IniFile aliases(QDir(appDir).filePath(QStringLiteral("Aliases.ini")));
    QMap<QString, QString> all = files;
    for (const char *alias : {"POSSYS", "POSAPP", "POSSTK"})
        if (!all.contains(QLatin1String(alias)))
            all.insert(QLatin1String(alias), QDir(source).absoluteFilePath(QLatin1String(alias) + QStringLiteral(".FDB")));
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        aliases.writeString(it.key(), QStringLiteral("DATABASE"), it.value());
        aliases.writeString(it.key(), QStringLiteral("CHARSET"), QStringLiteral("UTF8"));
        aliases.writeString(it.key(), QStringLiteral("USER"), QStringLiteral("SYSDBA"));
    }
}

bool writeAliasesWithOneDatabase(const QString &source, const QString &appDir)
{
    const QString copy = QDir(appDir).filePath(QStringLiteral("ALL.FDB"));
    if (!QFile::copy(QDir(source).filePath(QStringLiteral("POSSTK.FDB")), copy)) {
        std::fprintf(stderr, "No POSSTK.FDB in %s, or it cannot be copied\n", qPrintable(source));
        return false;
    }
    writeAliases(source, appDir, {{QStringLiteral("POSALL"), copy}});
    return true;
}

void copyItemMaster(QSqlDatabase app, QSqlDatabase all, const QString &columns)
{
    QSqlQuery read(app);
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT %1 FROM MAS_STOCK").arg(columns)))
        std::fprintf(stderr, "%s\n", qPrintable(read.lastError().text()));
    const int n = read.record().count();
    all.transaction();
    QSqlQuery(all).exec(QStringLiteral("DELETE FROM MAS_STOCK"));  // the stock database's own copy may be older
    QSqlQuery write(all);
    write.prepare(QStringLiteral("INSERT INTO MAS_STOCK (%1) VALUES (%2)").arg(columns, QStringList(n, QStringLiteral("?")).join(u',')));
    while (read.next()) {
        for (int i = 0; i < n; ++i)
            write.bindValue(i, read.value(i));
        if (!write.exec())
            std::fprintf(stderr, "%s\n", qPrintable(write.lastError().text()));
    }
    all.commit();
}

QString withoutPrefixes(const QString &sql)
{
    static const QRegularExpression prefixed(QStringLiteral(R"(["']:[A-Za-z0-9_]+:([A-Za-z0-9_$]+)["'])"));
    QString text = sql;
    return text.replace(prefixed, QStringLiteral("\\1"));
}

}  // namespace bench

namespace bench {

namespace {

QStringList tablesOf(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList columnsOf(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                             "ORDER BY RDB$FIELD_POSITION"));
    q.bindValue(0, table);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The table a CREATE TABLE or CREATE [UNIQUE] [DESC] INDEX statement is about.
QString tableOfStatement(const QString &statement)
{
    static const QRegularExpression table(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+([A-Z0-9_$]+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral(R"(^\s*CREATE\s+(?:UNIQUE\s+)?(?:(?:ASC|DESC)\w*\s+)?INDEX\s+\S+\s+ON\s+([A-Z0-9_$]+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = table.match(statement);
    if (!m.hasMatch())
        m = index.match(statement);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

bool copyRows(QSqlDatabase from, QSqlDatabase to, const QString &table, const QStringList &columns)
{
    QSqlQuery read(from);
    read.setForwardOnly(true);
    const QString list = columns.join(u',');
    if (!read.exec(QStringLiteral("SELECT %1 FROM %2").arg(list, table))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(table), qPrintable(read.lastError().text()));
        return false;
    }
    QSqlQuery write(to);
    write.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, list, QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    while (read.next()) {
        for (int i = 0; i < columns.size(); ++i)
            write.bindValue(i, read.value(i));
        if (!write.exec()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(table), qPrintable(write.lastError().text()));
            return false;
        }
    }
    return true;
}

}  // namespace

QString combinedDatabase(const QString &source)
{
    const QDir dir(source);
    const QString file = dir.absoluteFilePath(QStringLiteral("COMBINED.FDB"));
    if (QFileInfo::exists(file))
        return file;
    const QString work = file + QStringLiteral(".part");
    QFile::remove(work);
    if (!QFile::copy(dir.filePath(QStringLiteral("POSSTK.FDB")), work)) {
        std::fprintf(stderr, "No POSSTK.FDB in %s, or it cannot be copied\n", qPrintable(source));
        return {};
    }
    bool ok = true;
    {
        QSqlDatabase to = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("benchCombined"));
        to.setDatabaseName(work);
        to.setUserName(QStringLiteral("SYSDBA"));
        to.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!to.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(to.lastError().text()));
            ok = false;
        }
        QStringList present = ok ? tablesOf(to) : QStringList();
        for (const char *alias : {"POSAPP", "POSSYS"}) {
            if (!ok)
                break;
            QSqlDatabase from = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("benchSource"));
            from.setDatabaseName(dir.absoluteFilePath(QLatin1String(alias) + QStringLiteral(".FDB")));
            from.setUserName(QStringLiteral("SYSDBA"));
            from.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            ok = from.open();
            const QStringList theirs = ok ? tablesOf(from) : QStringList();
            QStringList added;
            for (const QString &t : theirs)
                if (!present.contains(t))
                    added << t;
            // The new tables and their indexes, as the schema script creates them.
            for (const QString &statement : db::splitStatements(db::schemaDdl(QLatin1String(alias))))
                if (added.contains(tableOfStatement(statement)) && !QSqlQuery(to).exec(statement))
                    std::fprintf(stderr, "%s\n", qPrintable(statement.left(80)));
            to.transaction();
            for (const QString &t : theirs) {
                if (!ok || (present.contains(t) && t != QLatin1String("MAS_STOCK")) || (!added.contains(t) && alias != QByteArray("POSAPP")))
                    continue;
                QStringList columns;
                const QStringList target = columnsOf(to, t);
                for (const QString &c : columnsOf(from, t))
                    if (target.contains(c))
                        columns << c;
                if (columns.isEmpty())
                    continue;
                if (!added.contains(t))
                    QSqlQuery(to).exec(QStringLiteral("DELETE FROM ") + t);  // the stock database's copy may be older
                ok = copyRows(from, to, t, columns);
            }
            ok = to.commit() && ok;
            present << added;
            from.close();
            from = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("benchSource"));
        }
        to.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("benchCombined"));
    if (!ok || !QFile::rename(work, file)) {
        QFile::remove(work);
        std::fprintf(stderr, "The combined database could not be made in %s\n", qPrintable(source));
        return {};
    }
    return file;
}

}  // namespace bench
