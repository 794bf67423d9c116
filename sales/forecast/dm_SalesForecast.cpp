// The sales forecast data module.

#include "sales/forecast/dm_SalesForecast.h"

#include "session/CurrentUser.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "sales/SalesLineRestriction.h"

namespace sales::forecast {

// Holds the code list, the store list and the sales result of one forecast family, and adds
// descriptions, forecast and figures to each sales row. The constructor cuts the code list to a
// restricted user's codes, defines the added fields, connects and opens both lists. QuerySales
// gets its statement and is opened later by the filter dialog. Its rows depend on QueryCodes being
// open, since lookups and calculation both search it by code.
TdmSalesForecast::TdmSalesForecast(const ForecastFamily &f) : family(f), m_module(this)
{
    const QString word = QLatin1String(family.word);
    const QString appDb = forecastConnection(family, "App");
    const QString stkDb = forecastConnection(family, "Stk");
    const QString sysDb = forecastConnection(family, "Sys");
    const session::UserRestriction &user = session::userRestriction();
    const QString restricted = salesLineRestrictedColumn(user);
    // forecastListSql expects a bracketed list. A supplier login has just its own code, so "S01"
    // becomes "('S01')"; for other users LinkCodeList is used as it stands.
    const QString codes = user.supplierLogin() ? u'(' + data::quotedStr(user.userCode) + u')' : user.LinkCodeList;
    const QByteArray listName = (QStringLiteral("Query") + word).toLatin1();
    QueryCodes = m_module.dataset(listName.constData(), appDb, {forecastListSql(family, restricted, codes)});
    QueryStore = m_module.dataset("QueryStore", sysDb,
                                  {"Select M_Code, M_desc, M_Odesc, M_Region From Mas_Store Order By M_Code"});
    QuerySales = m_module.dataset("QuerySales", stkDb);
    const QString column = QLatin1String(family.column);
    QuerySales->addLookupField(QStringLiteral("SDTL_DESC"), column, QueryCodes, QStringLiteral("M_CODE"),
                               QStringLiteral("M_DESC"));
    QuerySales->addLookupField(QStringLiteral("SDTL_DESC2"), column, QueryCodes, QStringLiteral("M_CODE"),
                               QStringLiteral("M_ODESC"));
    // Ten characters are enough for "* low *", which takes seven.
    QuerySales->addCalculatedField(QStringLiteral("M_REMARK"), QMetaType::QString, 10);
    // The forecast is calculated rather than looked up so that a code missing
    // from its table prints a forecast of 0, not an empty cell.
    for (const char *name : {"M_FORECAST", "M_VARIANCE", "SDTL_PRICE_UNIT", "SDTL_COST_UNIT", "SDTL_PROFIT",
                             "SDTL_PROFIT_PCT", "SDTL_PROFIT_MARGIN"})
        QuerySales->addCalculatedField(QLatin1String(name), QMetaType::Double);
    QuerySales->setOnCalcFields([this](data::Dataset &row) { QuerySalesCalcFields(row); });
    m_module.connect("DbApp", appDb, "POSAPP");
    // Only QuerySales uses the stock connection, so it can wait until the first OK.
    m_module.connect("DbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    m_module.connect("DbSys", sysDb, "POSSYS");
    QueryCodes->open();
    QueryStore->open();
}

TdmSalesForecast::~TdmSalesForecast() = default;

// Runs for a result row and fills its calculated fields from the summed columns and the code's
// forecast. locate moves the current row of QueryCodes, the same dataset the filter's range
// controls were given, so no code should count on its position across a calculation.
void TdmSalesForecast::QuerySalesCalcFields(data::Dataset &row) const
{
    auto value = [&row](const char *name) { return row.fieldByName(QLatin1String(name)).asFloat(); };
    const QString code = row.fieldByName(QLatin1String(family.column)).asString();
    // With no matching code the forecast is 0, and the variance then equals the full sales: sales
    // of 120 give a variance of 120 and no remark.
    const double forecast = QueryCodes->locate(QStringLiteral("M_CODE"), code)
        ? QueryCodes->fieldByName(QStringLiteral("M_FORECAST")).asFloat()
        : 0.0;
    // These three names are aliases set in forecastSql, not columns of the sales table.
    const ForecastFigures f =
        forecastFigures(value("SDTL_QTY"), value("SDTL_PRICE_TOTAL"), value("SDTL_COST_TOTAL"), forecast);
    row.fieldByName(QStringLiteral("M_FORECAST")).setValue(forecast);
    row.fieldByName(QStringLiteral("M_VARIANCE")).setValue(f.variance);
    row.fieldByName(QStringLiteral("M_REMARK")).setValue(f.remark);
    row.fieldByName(QStringLiteral("SDTL_PRICE_UNIT")).setValue(f.priceUnit);
    row.fieldByName(QStringLiteral("SDTL_COST_UNIT")).setValue(f.costUnit);
    row.fieldByName(QStringLiteral("SDTL_PROFIT")).setValue(f.profit);
    row.fieldByName(QStringLiteral("SDTL_PROFIT_PCT")).setValue(f.profitPct);
    row.fieldByName(QStringLiteral("SDTL_PROFIT_MARGIN")).setValue(f.profitMargin);
}

}  // namespace sales::forecast
