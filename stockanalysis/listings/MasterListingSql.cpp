// The inactive, expire and package listing statements.
#include "stockanalysis/listings/MasterListingSql.h"

#include "platform/data/SqlText.h"
#include "stockanalysis/reorder/ReorderStoreSql.h"

namespace stockanalysis::listings {

namespace {

// Composes the statements and criteria texts for the inactive, expire and package listings of the
// item master. Each statement is a fixed Select with its own Where, followed by the user's
// restriction and a sort clause. The restriction is joined with a bare "and", so every caller must
// already have a Where; an empty one adds nothing.
QString restrictionAnd(const QString &restriction)
{
    return restriction.isEmpty() ? QString() : QStringLiteral(" and ") + restriction;
}

// SkuCode leaves the switch and shares the final return, which also catches a value outside the
// enum.
QString order(ListingSort sort)
{
    switch (sort) {
    case ListingSort::SkuCode: break;
    case ListingSort::Description: return QStringLiteral(" Order By M_Desc");
    case ListingSort::ExpiryDate: return QStringLiteral(" Order By M_Expire");
    }
    return QStringLiteral(" Order By M_PluLinkID");
}

}  // namespace

// This statement does not select M_Expire, so a request to sort by expiry date falls back to the
// item key.
QString inactiveSql(ListingSort sort, const QString &restriction)
{
    return QStringLiteral("Select M_PluCode, M_Desc, M_ODesc, M_Color, M_Size, M_Create, M_Update, "
                          "M_Brand, M_Category, M_Group, M_Department From Mas_Stock Where M_Active='F'") +
           restrictionAnd(restriction) + order(sort == ListingSort::ExpiryDate ? ListingSort::SkuCode : sort);
}

// Both ends of the window are inclusive: 30 days runs from today through the thirtieth day after
// it, and 0 days means today alone. Including expired stock just drops the lower bound.
QString expireSql(const ExpireChoices &c, const QString &restriction)
{
    const QString last = data::sqlDate(c.today.addDays(c.days));
    QString where = c.includeExpired
                        ? QStringLiteral(" Where M_Expire <= ") + last
                        : QStringLiteral(" Where M_Expire >= ") + data::sqlDate(c.today) +
                              QStringLiteral(" and M_Expire <= ") + last;
    return QStringLiteral("Select M_PluCode, M_Desc, M_ODesc, M_Color, M_Size, M_Create, M_Update, M_Expire, "
                          "M_Brand, M_Category, M_Group, M_Department From Mas_Stock") +
           where + restrictionAnd(restriction) + order(c.sort);
}

QString expireCriteria(const ExpireChoices &c)
{
    QString text = QStringLiteral("Filter Criteria :-\r\nStock Expiry Date Within %1 Days").arg(c.days);
    if (c.includeExpired)
        text += QStringLiteral("\r\nInclude Expired Stock.");
    return text;
}

// Looks at the first character only, so an empty text selects both types. That case is bracketed
// because a restriction may follow with "and", which binds tighter than "or".
QString packageSql(const QString &packageType, ListingSort sort, const QString &restriction)
{
    QString where;
    if (packageType.startsWith(u'1'))
        where = QStringLiteral(" Where M_Type = 'HM'");
    else if (packageType.startsWith(u'2'))
        where = QStringLiteral(" Where M_Type = 'CP'");
    else
        where = QStringLiteral(" Where (M_Type = 'HM' or M_Type = 'CP')");
    return QStringLiteral("Select M_PluCode, M_Desc, M_ODesc, M_Brand, M_Category, M_Group, M_Department, "
                          "M_PluLinkID From Mas_Stock") +
           where + restrictionAnd(restriction) +
           order(sort == ListingSort::ExpiryDate ? ListingSort::SkuCode : sort);
}

QString packageCriteria(const QString &packageType)
{
    return QStringLiteral("Filter Criteria :-\r\nPackage Type : ") + packageType;
}

// The prefix is empty because the statements above read Mas_Stock without an alias.
QString listingRestrictionTerm()
{
    return itemRestrictionTerm(QString(), QStringLiteral("Mas_Stock_Supp"));
}

}  // namespace stockanalysis::listings
