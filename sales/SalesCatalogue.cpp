// The sales and delivery analyses' catalogue entries, in one place.

#include "sales/SalesCatalogue.h"

#include "session/ReportCatalogue.h"
#include "framework/bysku/dlg_PluFilter.h"
#include "platform/core/Messages.h"
#include "sales/ARSalesReports.h"
#include "sales/bysku/DeliveryPluC.h"
#include "sales/bysku/DeliveryPluN.h"
#include "sales/daily/dlg_DailySalesFilter.h"
#include "sales/dlg_ARSalesFilter.h"
#include "sales/dlg_DeliveryCustFilter.h"
#include "sales/forecast/SalesForecastSql.h"
#include "sales/forecast/dlg_SalesForecastFilter.h"
#include "sales/salesperson/SpSchema.h"
#include "sales/salesperson/dlg_SpSaleSchemaFilter.h"
#include "sales/wholesales/dlg_WholeSalesPLUFilter.h"

namespace sales {

namespace {

// An AR filter, shown modally and freed when it closes.
template <class Filter>
app::CatalogueOpener arFilter()
{
    return [](const app::CatalogueContext &) {
        Filter filter;
        platform::Modal::exec(&filter);
    };
}

}  // namespace

void RegisterCatalogueEntries()
{
    app::registerCatalogueEntry(QLatin1String(DeliveryCustTitle), [](const app::CatalogueContext &) {
        TdlgDeliveryCustFilter filter;
        platform::Modal::exec(&filter);
    });
    app::registerCatalogueEntry(QLatin1String(ArConsoleTitle), arFilter<TdlgARSalesConsoleFilter>());
    app::registerCatalogueEntry(QLatin1String(ArPluTitle), arFilter<TdlgARSalesPLUFilter>());
    app::registerCatalogueEntry(QLatin1String(ArSumPluTitle), arFilter<TdlgARSalesSumPLUFilter>());
    app::registerCatalogueEntry(QLatin1String(FocTitle), arFilter<TdlgDeliveryFocFilter>());
    app::registerCatalogueEntry(QLatin1String(bysku::DeliveryPluCTitle), arFilter<bysku::TdlgDeliveryPLUCFilter>());
    app::registerCatalogueEntry(QLatin1String(bysku::DeliveryPluNTitle), [](const app::CatalogueContext &) {
        framework::bysku::showPluFilter(bysku::deliveryPluN());
    });
    app::registerCatalogueEntry(QLatin1String(wholesales::WholeSalesTitle), [](const app::CatalogueContext &) {
        wholesales::TdlgWholeSalesPLUFilter filter;
        platform::Modal::exec(&filter);
    });
    app::registerModalEntry(QLatin1String(salesperson::SpSaleSchemaTitle),
                            [] { return new salesperson::TdlgSpSaleSchemaFilter; });
    for (const forecast::ForecastFamily &family : forecast::forecastFamilies())
        app::registerModalEntry(forecast::forecastTitle(family),
                                [family] { return new forecast::TdlgSalesForecastFilter(family); });
    app::registerModalEntry(QStringLiteral("Daily Sales And Stock Balance Report By Group By Category By Department"),
                            [] { return new daily::TdlgDailySalesFilter; });
}

}  // namespace sales
