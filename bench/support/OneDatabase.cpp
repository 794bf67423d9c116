// The one-database copy of the benchmarks' bare fetches.

#include "bench/support/OneDatabase.h"

#include "platform/core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstdio>

namespace bench {

// Sets up the connection aliases the benchmarks open and builds one database that can answer a
// statement written for two. The stock database is copied and registered beside the source files;
// the item master is then loaded into the copy through two connections the caller has opened, and
// a statement stripped of its connection prefixes can run there. The aliases must therefore be
// written before those connections are opened.
void writeAliases(const QString &source, const QString &appDir, const QMap<QString, QString> &files)
{
    platform::IniFile aliases(QDir(appDir).filePath(QStringLiteral("Aliases.ini")));
    QMap<QString, QString> all = files;
    // An alias the caller mapped in files keeps its path; the others fall back to <alias>.FDB in
    // the source folder.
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
    // QFile::copy does not overwrite, so an ALL.FDB already in appDir also ends here, before any
    // alias is written.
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
    // The result's column count sets the number of placeholders: two columns give VALUES (?,?),
    // bound by position in the order read.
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
    // Takes the quotes along with the prefix: ":dbItems:MAS_STOCK" in either kind of quote becomes
    // plain MAS_STOCK.
    static const QRegularExpression prefixed(QStringLiteral(R"(["']:[A-Za-z0-9_]+:([A-Za-z0-9_$]+)["'])"));
    QString text = sql;
    return text.replace(prefixed, QStringLiteral("\\1"));
}

}  // namespace bench
