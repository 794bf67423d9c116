#pragma once

// The data module of a sales forecast family: its three connections, the
// family's code list with the forecasts (cut to a restricted user's codes),
// the stores, and one month's sales per code with the figures each line
// prints beside its code's forecast.

#include "session/DataModule.h"
#include "sales/forecast/SalesForecastSql.h"

#include <QObject>

namespace sales::forecast {

class TdmSalesForecast : public QObject {
public:
    // Connects and opens the lists; a database error propagates.
    explicit TdmSalesForecast(const ForecastFamily &family);
    ~TdmSalesForecast() override;

    const ForecastFamily family;

    data::Dataset *QueryCodes = nullptr;  // "QueryBrand" ...: M_CODE, M_DESC, M_ODESC, M_FORECAST
    data::Dataset *QueryStore = nullptr;
    data::Dataset *QuerySales = nullptr;  // the month's sales per code; its text is OK's

private:
    void QuerySalesCalcFields(data::Dataset &row) const;

    session::DataModule m_module;
};

}  // namespace sales::forecast
