// Range locks and client terms of a restricted user.

#include "framework/filter/Restriction.h"

#include "session/CurrentUser.h"
#include "platform/data/SqlText.h"

namespace framework::filter {

QList<RangeLock> restrictionLocks(const session::UserRestriction &user, const RestrictedRanges &ranges)
{
    QList<RangeLock> locks;
    // The two tests are independent, so a user who meets both conditions gets both locks.
    if (user.linked && ranges.personRange >= 0)
        locks << RangeLock{ranges.personRange, user.userCode};
    if (user.supplierLogin() && ranges.supplierRange >= 0)
        locks << RangeLock{ranges.supplierRange, user.userCode};
    return locks;
}

QList<RangeLock> restrictionLocks(const RestrictedRanges &ranges)
{
    return restrictionLocks(session::userRestriction(), ranges);
}

OwnRangeText ownRangeText(const OwnRange &own, const OwnRangeInput &in)
{
    OwnRangeText t;
    const session::UserRestriction &u = own.user;
    auto equal = [](const QString &column, const QString &code) {
        return u'(' + column + QStringLiteral(" = ") + data::quotedStr(code) + u')';
    };
    // The grouping and the kind of user must fit together. A supplier login outside the supplier
    // grouping, or a link-restricted user inside it, gets applies = false unless the other branch
    // matches.
    if (in.supplierGrouping && u.supplierLogin()) {
        t.applies = true;
        t.term = equal(in.supplierColumn, in.supplierFrom);
        t.criteria = QStringLiteral("Supplier : ") + in.supplierFrom;
    } else if (!in.supplierGrouping && u.linkRestricted()) {
        t.applies = true;
        const QString column = in.levelColumn.isEmpty() ? u.column(session::itemColumns()) : in.levelColumn;
        if (own.allTicked) {
            t.all = true;
            // The condition is built on the chosen column, so "All" also works on grouped rows
            // that name the level differently.
            t.term = u'(' + u.linkCondition(column) + u')';
            t.criteria = u.caption() + QStringLiteral("All");
        } else {
            // The index is unchecked, so the level must be from 0 to 3.
            const QString &from = in.levelFroms[size_t(u.level)];
            t.term = equal(column, from);
            t.criteria = u.caption() + from;
            // The term is already built at this point and compares with an empty code, so callers
            // must look at error before using it.
            if (from.isEmpty())
                t.error = u.caption() + QStringLiteral("Please choose a code or tick \"All\".\r\n");
        }
    }
    return t;
}

QString supplierItemsSqlTerm(const QString &linkColumn, const QString &supplierItemsTable, const QString &supplierCode)
{
    // A subselect rather than a join, so an item with several rows for the supplier is not
    // repeated in the result.
    return u'(' + linkColumn + QStringLiteral(" In (Select M_PluLinkID From ") + supplierItemsTable +
           QStringLiteral(" Where M_Supplier = ") + data::quotedStr(supplierCode) + QStringLiteral("))");
}

QString restrictionClientTerm(const session::UserRestriction &restriction)
{
    // Without this check an unrestricted user would get "()", which is no valid term. An empty
    // text is dropped by TermList::add().
    if (restriction.RestrictionCondition.isEmpty())
        return {};
    return u'(' + restriction.RestrictionCondition + u')';
}

QString restrictionClientTerm()
{
    return restrictionClientTerm(session::userRestriction());
}

}  // namespace framework::filter
