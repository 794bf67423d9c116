// The one-database copy of the benchmarks' bare fetches.

#include "bench/support/OneDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstdio>

namespace bench {

bool writeAliasesWithOneDatabase(const QString &source, const QString &appDir)
{
    const QDir dir(appDir);
    if (!QFile::copy(source + QStringLiteral("/POSSTK.FDB"), dir.filePath(QStringLiteral("ALL.FDB")))) {
        std::fprintf(stderr, "No POSSTK.FDB in %s, or it cannot be copied\n", qPrintable(source));
        return false;
    }
    QFile ini(dir.filePath(QStringLiteral("Aliases.ini")));
    if (!ini.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(ini.fileName()));
        return false;
    }
    for (const auto &[alias, file] :
         {std::pair{"POSSYS", source + QStringLiteral("/POSSYS.FDB")}, std::pair{"POSAPP", source + QStringLiteral("/POSAPP.FDB")},
          std::pair{"POSSTK", source + QStringLiteral("/POSSTK.FDB")}, std::pair{"POSALL", dir.filePath(QStringLiteral("ALL.FDB"))}})
        ini.write(QStringLiteral("[%1]\r\nDATABASE=%2\r\nCHARSET=UTF8\r\nUSER=SYSDBA\r\n\r\n").arg(QLatin1String(alias), file).toUtf8());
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
