// Range locks and client terms of a restricted user.

#include "framework/filter/Restriction.h"

#include "session/CurrentUser.h"
#include "platform/data/SqlText.h"

namespace framework::filter {

QList<RangeLock> restrictionLocks(const app::CurrentUser &user, const RestrictedRanges &ranges)
{
    QList<RangeLock> locks;
    if (user.UserLinkType != 0 && ranges.personRange >= 0)
        locks << RangeLock{ranges.personRange, user.UserCode};
    if (user.isSupplierLogin() && ranges.supplierRange >= 0)
        locks << RangeLock{ranges.supplierRange, user.UserCode};
    return locks;
}

QList<RangeLock> restrictionLocks(const RestrictedRanges &ranges)
{
    return restrictionLocks(app::currentUser(), ranges);
}

QString supplierItemsSqlTerm(const QString &linkColumn, const QString &supplierItemsTable, const QString &supplierCode)
{
    return u'(' + linkColumn + QStringLiteral(" In (Select M_PluLinkID From ") + supplierItemsTable +
           QStringLiteral(" Where M_Supplier = ") + data::quotedStr(supplierCode) + QStringLiteral("))");
}

QString restrictionClientTerm(const app::UserRestriction &restriction)
{
    if (restriction.RestrictionCondition.isEmpty())
        return {};
    return u'(' + restriction.RestrictionCondition + u')';
}

QString restrictionClientTerm()
{
    return restrictionClientTerm(app::userRestriction());
}

}  // namespace framework::filter
