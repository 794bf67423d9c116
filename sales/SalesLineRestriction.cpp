// The restriction term on point-of-sale lines.

#include "sales/SalesLineRestriction.h"

#include "session/CurrentUser.h"
#include "platform/data/SqlText.h"

namespace sales {

namespace {

const char *const LinkColumns[] = {"SDTL_STK_BRAND", "SDTL_STK_CATEGORY", "SDTL_STK_GROUP", "SDTL_STK_DEPARTMENT"};

bool linkRestricted(const app::CurrentUser &user, const app::UserRestriction &r)
{
    return user.UserLinkType >= 1 && user.UserLinkType <= 4 && !r.LinkCodeList.isEmpty();
}

}  // namespace

QString salesLineRestrictedColumn(const app::CurrentUser &user, const app::UserRestriction &r)
{
    if (user.isSupplierLogin())
        return QStringLiteral("SDTL_STK_SUPPLIER");
    if (linkRestricted(user, r))
        return QLatin1String(LinkColumns[user.UserLinkType - 1]);
    return {};
}

QString salesLineRestriction(const app::CurrentUser &user, const app::UserRestriction &r)
{
    const QString column = salesLineRestrictedColumn(user, r);
    if (column.isEmpty())
        return {};
    if (user.isSupplierLogin())
        return u'(' + column + QStringLiteral(" = ") + data::quotedStr(user.UserCode) + u')';
    return u'(' + column + QStringLiteral(" In ") + r.LinkCodeList + u')';
}

QString salesLineRestriction() { return salesLineRestriction(app::currentUser(), app::userRestriction()); }

}  // namespace sales
