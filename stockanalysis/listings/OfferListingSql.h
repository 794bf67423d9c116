#pragma once

// The on-offer listing's checks, statement, criteria, mix-and-match texts and
// per-row figures, as plain functions of the filter's choices.

#include <QString>

namespace stockanalysis::listings {

// "Stock Sort By" of the offer filter.
enum class OfferSort { SkuCode, PriceLevel, OfferDate, OfferTime };

struct OfferChoices {
    bool priceLevel = true;  // the price-level box, with `level`
    QString level;
    bool dateRange = false;  // "Date Range Activated"
    bool timeRange = false;  // "Time Range Activated"
    bool mixMatch = false;   // "Mix && Match Stock"
    QString pluFrom, pluTo;  // the "Sku Code" range
    OfferSort sort = OfferSort::SkuCode;
};

// What OK says before it runs; an empty text lets it run.
struct OfferCheck {
    bool error = false;  // an error box, else an information box
    QString text;
};
OfferCheck offerCheck(const OfferChoices &c);

// The prices of the chosen levels and offers within the item range.
// `restriction` (a term on the price rows) is added with " and ".
QString offerSql(const OfferChoices &c, const QString &restriction);
QString offerCriteria(const OfferChoices &c);

// The restricted user's term on the price rows: a supplier login's items or
// the items of a link-restricted user's codes; empty otherwise.
QString offerRestrictionTerm();

// QtyOfQtyCost = qty × unit cost and the offer's profit = offer price − that
// cost, each at four decimals. An item without a master row has unit cost 0.
struct OfferFigures {
    double qtyOfQtyCost = 0, offerProfit = 0;
};
OfferFigures offerFigures(double qty, double unitCost, double discPrice);

}  // namespace stockanalysis::listings
