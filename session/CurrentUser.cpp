// The running program's user, the restriction texts built for them, and the lists they narrow.

#include "session/CurrentUser.h"

#include "session/AppSettings.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"

namespace session {

namespace {

// Keeps the running program's user and the restriction on what that user may see, and builds the
// SQL and filter texts for it. BuildUserRestriction turns a user and the codes read for them into
// a UserRestriction, whose methods then write the same restriction against the columns a caller
// names. The user and the restriction are stored separately: setCurrentUser does not rebuild the
// restriction, so setUserRestriction has to be called as well. openRestrictedMasterList reads the
// stored restriction, not the user.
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

// The kind serves as level name, as caption and, behind "M_", as column name, so it must match the
// spelling in itemColumns. The table below is indexed by level, which is the link type minus 1,
// and its order must match RestrictionColumns::levels.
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

RestrictionColumns itemColumns(const QString &prefix)
{
    return {{prefix + QStringLiteral("M_Brand"), prefix + QStringLiteral("M_Category"), prefix + QStringLiteral("M_Group"),
             prefix + QStringLiteral("M_Department")},
            prefix + QStringLiteral("M_Supplier")};
}

QString UserRestriction::levelName() const
{
    return linkRestricted() ? QLatin1String(linkKinds[level].kind) : QString();
}

// level is used as an index only for a link restriction; otherwise it is -1.
QString UserRestriction::column(const RestrictionColumns &columns) const
{
    if (supplierLogin())
        return columns.supplier;
    return linkRestricted() ? columns.levels[size_t(level)] : QString();
}

QString UserRestriction::sqlTerm(const RestrictionColumns &columns) const
{
    const QString c = column(columns);
    // An empty result does not prove that the user is unrestricted: a supplier login gets one too
    // when the family gives no supplier column, and then needs narrowing by other means.
    if (c.isEmpty())
        return {};
    if (supplierLogin())
        return u'(' + c + QStringLiteral(" = ") + data::quotedStr(userCode) + u')';
    // With the prefix "Mas." and the brand codes A1 and B2 this gives (Mas.M_Brand In
    // ('A1','B2')).
    return u'(' + c + QStringLiteral(" In ") + LinkCodeList + u')';
}

QString UserRestriction::linkCondition(const QString &column) const
{
    QStringList terms;
    terms.reserve(codes.size());
    for (const QString &code : codes)
        terms << u'(' + column + u'=' + data::quotedStr(code) + u')';
    // The chain has no brackets around the whole, as in (M_Brand='A1') or (M_Brand='B2'). A caller
    // that joins it to another condition with "and" must add them.
    return terms.join(QStringLiteral(" or "));
}

UserRestriction BuildUserRestriction(const CurrentUser &user, const QStringList &linkCodes,
                                     const QStringList &supplierItemCodes)
{
    using data::quotedStr;
    UserRestriction r;
    r.userCode = user.UserCode;
    // Set before the cases part, so it also holds for a supplier login and for a link without
    // codes.
    r.linked = user.UserLinkType != 0;
    // Tested first and left by its own return, so a supplier login keeps level -1 and empty link
    // texts even when it has a link type.
    if (user.isSupplierLogin()) {
        r.kind = UserRestriction::Kind::Supplier;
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
    // Another link kind has no master table or column to narrow by.
    if (user.UserLinkType < 1 || user.UserLinkType > 4 || linkCodes.isEmpty())
        return r;

    r.kind = UserRestriction::Kind::Link;
    // Link type 3 becomes level 2, which selects "Group" and Mas_Group.
    r.level = user.UserLinkType - 1;
    r.codes = linkCodes;
    QStringList quoted;
    quoted.reserve(linkCodes.size());
    for (const QString &code : linkCodes)
        quoted << quotedStr(code);
    const QString list = quoted.join(u',');
    r.LinkCodeList = u'(' + list + u')';
    const LinkKind &link = linkKinds[r.level];
    const QString kind = QLatin1String(link.kind);
    r.RestrictionMasterSql =
        QStringLiteral("Select * From ") + QLatin1String(link.table) + QStringLiteral(" Where M_Code In (") + list + u')';
    r.RestrictionCondition = r.linkCondition(QStringLiteral("M_") + kind);
    // sqlTerm reads kind, level and LinkCodeList, so all three must be filled before this call;
    // linkCondition above needs codes in the same way.
    r.LinkMasCondition = r.sqlTerm(itemColumns(QStringLiteral("Mas.")));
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
    // The stored statement carries no order of its own, so the clause can simply be appended.
    const QString sql = master + QStringLiteral(" Order By M_Code");
    showSqlMessage(sql);
    // Closed first, so that the new statement is not set on an open dataset.
    list.close();
    list.setSql(sql);
    list.open();
    return true;
}

void setUserRestriction(const UserRestriction &restriction) { restrictionInstance() = restriction; }

}  // namespace session
