// The running program's user, the restriction texts built for them, and the lists they narrow.

#include "session/CurrentUser.h"

#include "session/AppSettings.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"

namespace app {

namespace {

CurrentUser &userInstance()
{
    static CurrentUser user;
    return user;
}

UserRestriction &restrictionInstance()
{
    static UserRestriction restriction;
    return restriction;
}

struct LinkKind {
    const char *kind;
    const char *table;
};

// Link types 1 to 4.
constexpr LinkKind linkKinds[] = {
    {"Brand", "Mas_Brand"}, {"Category", "Mas_Category"}, {"Group", "Mas_Group"}, {"Department", "Mas_Department"}};

}  // namespace

QString UserLabel(const QString &userGroup, const QString &userName)
{
    return QStringLiteral("* [ ") + userGroup + QStringLiteral(" ] ") + userName + QStringLiteral(" *");
}

UserRestriction BuildUserRestriction(const CurrentUser &user, const QStringList &linkCodes,
                                     const QStringList &supplierItemCodes)
{
    using data::quotedStr;
    UserRestriction r;
    if (user.isSupplierLogin()) {
        const QString supplier = quotedStr(user.UserCode);
        r.RestrictionMasterSql = QStringLiteral("Select * From Mas_Supplier Where M_Code In (") + supplier + u')';
        r.RestrictionCondition = QStringLiteral("(M_Supplier=") + supplier + u')';
        QStringList items;
        items.reserve(supplierItemCodes.size());
        for (const QString &code : supplierItemCodes)
            items << QStringLiteral("M_PluCode=") + quotedStr(code);
        r.SupplierItemCondition = u'(' + items.join(QStringLiteral(" or ")) + u')';
        r.RestrictionCaption = QStringLiteral("Supplier : ");
        return r;
    }
    if (user.UserLinkType == 0 || linkCodes.isEmpty())
        return r;

    QStringList quoted;
    quoted.reserve(linkCodes.size());
    for (const QString &code : linkCodes)
        quoted << quotedStr(code);
    const QString list = quoted.join(u',');
    r.LinkCodeList = u'(' + list + u')';
    if (user.UserLinkType < 1 || user.UserLinkType > 4)
        return r;  // no master table or column for another kind

    const LinkKind &link = linkKinds[user.UserLinkType - 1];
    const QString kind = QLatin1String(link.kind);
    r.RestrictionMasterSql =
        QStringLiteral("Select * From ") + QLatin1String(link.table) + QStringLiteral(" Where M_Code In (") + list + u')';
    QStringList conditions;
    for (const QString &code : quoted)
        conditions << QStringLiteral("(M_") + kind + u'=' + code + u')';
    r.RestrictionCondition = conditions.join(QStringLiteral(" or "));
    r.LinkMasCondition = QStringLiteral("(Mas.M_") + kind + QStringLiteral(" In ") + r.LinkCodeList + u')';
    r.RestrictionCaption = kind + QStringLiteral(" : ");
    return r;
}

const CurrentUser &currentUser() { return userInstance(); }

void setCurrentUser(const CurrentUser &user) { userInstance() = user; }

const UserRestriction &userRestriction() { return restrictionInstance(); }

bool openRestrictedMasterList(data::Dataset &list)
{
    const QString &master = userRestriction().RestrictionMasterSql;
    if (master.isEmpty())
        return false;
    const QString sql = master + QStringLiteral(" Order By M_Code");
    showSqlMessage(sql);
    list.close();
    list.setSql(sql);
    list.open();
    return true;
}

void setUserRestriction(const UserRestriction &restriction) { restrictionInstance() = restriction; }

}  // namespace app
