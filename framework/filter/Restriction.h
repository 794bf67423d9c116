#pragma once

// What the current user's restriction does to a filter: which ranges are
// fixed to the user's own code and locked, and the client term and criteria
// line of a restricted user's "Filter". Reads the session's restriction.

#include "session/CurrentUser.h"

#include <QList>
#include <QString>

#include <array>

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
QList<RangeLock> restrictionLocks(const session::UserRestriction &user, const RestrictedRanges &ranges);
QList<RangeLock> restrictionLocks(const RestrictedRanges &ranges);  // the current user

// The SQL term that keeps rows of the item master (`linkColumn`, its link id)
// to a supplier's items: those with a row of `supplierItemsTable` (the
// item-supplier table as the statement names it) for `supplierCode`.
QString supplierItemsSqlTerm(const QString &linkColumn, const QString &supplierItemsTable, const QString &supplierCode);

// What a restricted user's "Filter" keeps on OK, whatever the family's other
// ranges hold: a supplier login under the supplier grouping its own supplier,
// a link-restricted user the From code of its level, or every code of it with
// the level's "All" box ticked.
struct OwnRange {
    session::UserRestriction user;
    bool allTicked = false;  // the "All" box of the user's level
};

struct OwnRangeInput {
    bool supplierGrouping = false;
    QString supplierFrom;                // the supplier range's From (the login's own code)
    std::array<QString, 4> levelFroms;   // the From of brand .. department
    QString supplierColumn = QStringLiteral("M_Supplier");  // the family's client column
    // The client column of the user's level where the family's rows name it
    // otherwise (a grouped row's M_GroupBy); empty: M_Brand .. M_Department.
    QString levelColumn{};
};

struct OwnRangeText {
    bool applies = false;  // false: the family's own ranges decide
    QString term;          // "(M_Brand = 'B1')", "(<RestrictionCondition>)", "(M_Supplier = 'S1')"
    QString criteria;      // "Brand : B1", "Brand : All", "Supplier : S1"
    bool all = false;      // the term is the whole restriction ("All" ticked)
    // A link-restricted user's level left without a code and "All" unticked:
    // the range error line ("Brand : Please choose ...\r\n"); an equality on
    // nothing would only end in "No Data Found !".
    QString error;
};

OwnRangeText ownRangeText(const OwnRange &own, const OwnRangeInput &in);

// "(" + RestrictionCondition + ")", or empty for an unrestricted user.
QString restrictionClientTerm(const session::UserRestriction &restriction);
QString restrictionClientTerm();  // the current restriction

}  // namespace framework::filter
