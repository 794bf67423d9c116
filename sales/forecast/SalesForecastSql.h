#pragma once

// The sales forecast reports as plain functions: the family table (brand,
// category, group, department, supplier), the month's bounds, the one
// aggregate statement over the sales lines, the criteria and the figures
// each line prints beside its code's forecast.

#include <QList>
#include <QString>
#include <QStringList>

namespace sales::forecast {

// One code table the forecasts compare against; every name of the family
// follows from its word ("Brand": "Brand Sales Forecast Report",
// "DbBrandSalesFcApp", "QueryBrand" ...).
struct ForecastFamily {
    const char *word;    // "Brand"
    const char *table;   // "Mas_Brand"
    const char *column;  // "SDTL_STK_BRAND", the sales lines' code column
};

const QList<ForecastFamily> &forecastFamilies();

QString forecastTitle(const ForecastFamily &family);         // "Brand Sales Forecast Report"
QString forecastCaption(const ForecastFamily &family);       // "Brand Sales Forecast Filter"
QString forecastTemplateBase(const ForecastFamily &family);  // "Brand Sales Forecast"
QString forecastConnection(const ForecastFamily &family, const char *suffix);  // "DbBrandSalesFcApp"

// "JAN" .. "DEC".
const QStringList &monthNames();

// A typed period: the month's name (any case) and a four-digit year.
struct SalesPeriod {
    int month = 0;  // 1..12
    int year = 0;
};
// False, with the message to show, for a month that is not a name of the
// list or a year that is not a four-digit number.
bool parsePeriod(const QString &monthText, const QString &yearText, SalesPeriod *period, QString *error);

// "12/01/2026"-style bounds with the month unpadded ("2/01/2028", "2/29/2028");
// empty for a month outside 1..12.
QString monthFirstDayText(int month, int year);
QString monthLastDayText(int month, int year);

struct ForecastChoices {
    SalesPeriod period;
    bool allStores = false;
    QString store;
    bool filter = false;  // "Filter Criteria" ticked
    QString from, to;     // the code range
    QString restriction;  // a restricted user's term on the sales lines
};

// Store, period, range and restriction terms, each "And ..." ended by "\n\r".
QString forecastWhere(const ForecastFamily &family, const ForecastChoices &choices);
// The normal sales of the choices summed per code, in code order.
QString forecastSql(const ForecastFamily &family, const ForecastChoices &choices);
// "Filter Criteria:-\rBrand From A to B\r"; empty without the range.
QString forecastCriteria(const ForecastFamily &family, const ForecastChoices &choices);
// The code list "Select M_Code, M_desc, M_Odesc, M_ForeCast From Mas_Brand
// Order By M_Code", cut to the user's codes when the restriction is on this
// table's codes (`restrictedColumn` is salesLineRestrictedColumn, `codes`
// the quoted list "('B1','B2')").
QString forecastListSql(const ForecastFamily &family, const QString &restrictedColumn, const QString &codes);

// The figures of one code's line; a zero divisor gives 0.
struct ForecastFigures {
    double variance = 0;      // sales - forecast
    QString remark;           // "* low *" when the sales stay below the forecast
    double priceUnit = 0;     // sales / quantity
    double costUnit = 0;      // cost / quantity
    double profit = 0;        // sales - cost
    double profitPct = 0;     // profit / sales, a fraction
    double profitMargin = 0;  // profit / cost, a fraction
};
ForecastFigures forecastFigures(double qty, double priceTotal, double costTotal, double forecast);

}  // namespace sales::forecast
