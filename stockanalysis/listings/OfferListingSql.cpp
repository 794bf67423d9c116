// The on-offer listing's statement, checks, criteria and figures.
#include "stockanalysis/listings/OfferListingSql.h"

#include "platform/core/Rounding.h"
#include "platform/data/SqlText.h"
#include "stockanalysis/reorder/ReorderStoreSql.h"

#include <QStringList>

namespace stockanalysis::listings {

namespace {

// Validates the choices of the on-offer listing, builds its statement and criteria text, and works
// out cost and margin figures. offerCheck is meant to pass before offerSql runs, since offerSql
// quotes the level and code range as they come. The restriction given to offerSql has the form
// offerRestrictionTerm produces, written for the price table and not the item master.
QString yesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }

}  // namespace

// Reports the first failure only, and the flag is true just for the range error; a default result
// with no text means the choices passed.
OfferCheck offerCheck(const OfferChoices &c)
{
    if (!c.dateRange && !c.timeRange && !c.mixMatch)
        return {false, QStringLiteral("No Selection !\r\nPlease tick at least one from the list.")};
    if (c.priceLevel && c.level.isEmpty())
        return {false, QStringLiteral("No Price Level !\r\nPlease define the price level.")};
    // Compares as text, not as numbers: a range from 9 to 10 is refused because "10" sorts before
    // "9". Equal ends are accepted.
    if (c.pluTo < c.pluFrom)
        return {true, QStringLiteral("Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\n"
                                     "Plu Code : Error !\r\n")};
    return {};
}

QString offerSql(const OfferChoices &c, const QString &restriction)
{
    QStringList terms;
    if (c.priceLevel)
        terms << QStringLiteral("M_Level = ") + data::quotedStr(c.level);
    // Date and time together widen the listing, as either flag is enough. Mix and match is a
    // separate term and narrows it: date plus mix and match needs both to hold.
    if (c.dateRange && c.timeRange)
        terms << QStringLiteral("(M_DateActive = 'T' or M_TimeActive = 'T')");
    else if (c.dateRange)
        terms << QStringLiteral("M_DateActive = 'T'");
    else if (c.timeRange)
        terms << QStringLiteral("M_TimeActive = 'T'");
    if (c.mixMatch)
        terms << QStringLiteral("M_Mix_Match <> 'N'");
    // Added unconditionally, so the Where clause always has terms to join.
    terms << QStringLiteral("M_PluCode >= ") + data::quotedStr(c.pluFrom)
          << QStringLiteral("M_PluCode <= ") + data::quotedStr(c.pluTo);
    if (!restriction.isEmpty())
        terms << restriction;
    // Indexed by the number of the sort choice, so the entries must stay in the order of that
    // enum. The clamp to 0 through 3 keeps an odd value inside the array.
    static const char *const orders[] = {
        " Order By M_PluLinkID,M_Level,M_Qty,M_OfQty", " Order By M_Level,M_PluLinkID,M_Qty,M_OfQty",
        " Order By M_DateActive,M_DateFrom,M_PluLinkID,M_Level,M_Qty,M_OfQty",
        " Order By M_TimeActive,M_TimeFrom,M_PluLinkID,M_Level,M_Qty,M_OfQty"};
    return QStringLiteral("Select M_PLUCODE, M_LEVEL, M_PRICE, M_DATEFROM, M_DATETO, M_TIMEFROM, M_TIMETO, "
                          "M_DISCPRICE, M_DATEACTIVE, M_TIMEACTIVE, M_QTY, M_OFQTY, M_PLULINKID, M_MIX_MATCH, "
                          "M_PROFIT, M_MARKUP, M_MARKDOWN, M_DISCPERC, M_DISCAMT From Mas_Stock_Price Where ") +
           terms.join(QStringLiteral(" and ")) + QLatin1String(orders[qBound(0, int(c.sort), 3)]);
}

QString offerCriteria(const OfferChoices &c)
{
    return QStringList{QStringLiteral("Filter Criteria :-"),
                       QStringLiteral("Plu Code       : ") + c.pluFrom + QStringLiteral(" To ") + c.pluTo,
                       QStringLiteral("Price Level    : ") + (c.priceLevel ? c.level : QStringLiteral("No")),
                       QStringLiteral("Date Activated : ") + yesNo(c.dateRange),
                       QStringLiteral("Time Activated : ") + yesNo(c.timeRange),
                       QStringLiteral("Mix & Match    : ") + yesNo(c.mixMatch)}
        .join(QStringLiteral("\r\n"));
}

// The listing reads Mas_Stock_Price, so a restriction on item master fields has to go through a
// subselect on the link id. A supplier login uses the supplier table term directly.
QString offerRestrictionTerm()
{
    const ItemRestriction &r = session::userRestriction();
    if (r.supplierLogin())
        return itemRestrictionTerm(r, QString(), QStringLiteral("Mas_Stock_Supp"));
    const QString link = itemRestrictionTerm(r, QStringLiteral("Lnk."), QString());
    // Returning empty here avoids a subselect that ends in a bare Where, and offerSql then adds no
    // term.
    if (link.isEmpty())
        return {};
    return QStringLiteral("M_PluLinkID In (Select Lnk.M_PluLinkID From Mas_Stock Lnk Where ") + link + u')';
}

// The second figure is taken from the rounded cost, so the two add up to the offer price as shown.
// With quantity 3, unit cost 2.5 and offer price 10 the cost is 7.5 and the remainder 2.5.
OfferFigures offerFigures(double qty, double unitCost, double discPrice)
{
    const double cost = platform::RoundToMode(qty * unitCost, -4, 0);
    return {cost, platform::RoundToMode(discPrice - cost, -4, 0)};
}

}  // namespace stockanalysis::listings
