#pragma once

// The generated databases as the benchmarks name them, and one database
// holding both the stock tables and the item master, so that a two-database
// statement can be fetched bare, as the server alone runs it.

#include <QMap>
#include <QSqlDatabase>
#include <QString>

namespace bench {

// Writes Aliases.ini in `appDir` naming POSSYS, POSAPP and POSSTK in
// `source` (the folder `posgen` wrote), then each of `files` (alias to file).
void writeAliases(const QString &source, const QString &appDir, const QMap<QString, QString> &files = {});

// writeAliases with POSALL, a copy of POSSTK.FDB made in `appDir`. False,
// with a message, when the file is missing or cannot be copied.
bool writeAliasesWithOneDatabase(const QString &source, const QString &appDir);

// Replaces the copy's MAS_STOCK rows by the application database's item
// master (the columns named), in one transaction.
void copyItemMaster(QSqlDatabase app, QSqlDatabase all, const QString &columns);

// The statement with its ":connection:" table prefixes dropped.
QString withoutPrefixes(const QString &sql);

}  // namespace bench
