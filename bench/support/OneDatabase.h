#pragma once

// One database holding both the stock tables and the item master, so that a
// two-database statement can be fetched bare, as the server alone runs it.

#include <QSqlDatabase>
#include <QString>

namespace bench {

// Writes Aliases.ini in `appDir` naming POSSYS, POSAPP and POSSTK in
// `source` and POSALL, a copy of POSSTK.FDB made in `appDir`. False, with a
// message, when a file is missing or cannot be copied.
bool writeAliasesWithOneDatabase(const QString &source, const QString &appDir);

// Replaces the copy's MAS_STOCK rows by the application database's item
// master (the columns named), in one transaction.
void copyItemMaster(QSqlDatabase app, QSqlDatabase all, const QString &columns);

// The statement with its ":connection:" table prefixes dropped.
QString withoutPrefixes(const QString &sql);

}  // namespace bench
