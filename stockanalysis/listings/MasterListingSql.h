#pragma once

// The statements and criteria of the inactive, expire and package listings
// of the item master, as plain functions of the filters' choices.

#include <QDate>
#include <QString>

namespace stockanalysis::listings {

// "Sku Code" orders by the item key, "Description" by the description,
// "Expiry Date" (expire listing only) by the expiry date.
enum class ListingSort { SkuCode, Description, ExpiryDate };

// `restriction` is the restricted user's item term ("(M_Brand In ('B1'))"),
// empty for an unrestricted user; it is added with " and ".
QString inactiveSql(ListingSort sort, const QString &restriction);

struct ExpireChoices {
    int days = 30;                // "Stock Expiry Date Within" N "Days."
    bool includeExpired = false;  // "Include Expired Stock"
    ListingSort sort = ListingSort::SkuCode;
    QDate today;
};
QString expireSql(const ExpireChoices &c, const QString &restriction);
QString expireCriteria(const ExpireChoices &c);

// The package type by the first character of the type combo's text: "1"
// un-countable (HM), "2" countable (CP), anything else both.
QString packageSql(const QString &packageType, ListingSort sort, const QString &restriction);
QString packageCriteria(const QString &packageType);

// The restricted user's item term for the unprefixed item master.
QString listingRestrictionTerm();

}  // namespace stockanalysis::listings
