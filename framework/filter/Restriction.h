#pragma once

// What the current user's restriction does to a filter: which ranges are
// fixed to the user's own code and locked, and the client-side term of a
// link-restricted user. Reads the session's current user and restriction.

#include <QList>
#include <QString>

namespace app {
struct CurrentUser;
struct UserRestriction;
}  // namespace app

namespace framework::filter {

// The ranges of a filter that a restriction fixes (-1: the filter has none).
struct RestrictedRanges {
    int personRange = -1;    // fixed to the user's code for a link-restricted user
    int supplierRange = -1;  // fixed to the user's code for a supplier login
};

// A range fixed to one code and locked.
struct RangeLock {
    int range = -1;
    QString code;
};

// The locks for `user`, person range first; empty for an unrestricted user
// or a filter without the ranges concerned.
QList<RangeLock> restrictionLocks(const app::CurrentUser &user, const RestrictedRanges &ranges);
QList<RangeLock> restrictionLocks(const RestrictedRanges &ranges);  // the current user

// The SQL term that keeps rows of the item master (`linkColumn`, its link id)
// to a supplier's items: those with a row of `supplierItemsTable` (the
// item-supplier table as the statement names it) for `supplierCode`.
QString supplierItemsSqlTerm(const QString &linkColumn, const QString &supplierItemsTable, const QString &supplierCode);

// "(" + RestrictionCondition + ")", or empty for an unrestricted user.
QString restrictionClientTerm(const app::UserRestriction &restriction);
QString restrictionClientTerm();  // the current restriction

}  // namespace framework::filter
