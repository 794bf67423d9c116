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
session::CatalogueOpener arFilter()
{
    // The opener keeps no dialog between calls: each opening builds a new filter on the stack, so
    // it starts from the form's initial state, and the filter is destroyed when the lambda
    // returns.
    return [](const session::CatalogueContext &) {
        Filter filter;
        platform::Modal::exec(&filter);
    };
}

}  // namespace

// Entries come in two kinds. A catalogue entry supplies an opener that shows its own dialog and
// returns when that is done; a modal entry supplies a factory that only creates the dialog and
// hands over a raw pointer, so showing and freeing it is left to the receiver. Keep the two apart:
// a factory that also ran the dialog would show it twice.
void RegisterCatalogueEntries()
{
    session::registerCatalogueEntry(QLatin1String(DeliveryCustTitle), [](const session::CatalogueContext &) {
        TdlgDeliveryCustFilter filter;
        platform::Modal::exec(&filter);
    });
    session::registerCatalogueEntry(QLatin1String(ArConsoleTitle), arFilter<TdlgARSalesConsoleFilter>());
    session::registerCatalogueEntry(QLatin1String(ArPluTitle), arFilter<TdlgARSalesPLUFilter>());
    session::registerCatalogueEntry(QLatin1String(ArSumPluTitle), arFilter<TdlgARSalesSumPLUFilter>());
    session::registerCatalogueEntry(QLatin1String(FocTitle), arFilter<TdlgDeliveryFocFilter>());
    session::registerCatalogueEntry(QLatin1String(bysku::DeliveryPluCTitle), arFilter<bysku::TdlgDeliveryPLUCFilter>());
    session::registerCatalogueEntry(QLatin1String(bysku::DeliveryPluNTitle), [](const session::CatalogueContext &) {
        // This report has no dialog class here; the shared by-SKU filter is driven by the
        // description deliveryPluN() returns.
        framework::bysku::showPluFilter(bysku::deliveryPluN());
    });
    session::registerCatalogueEntry(QLatin1String(wholesales::WholeSalesTitle), [](const session::CatalogueContext &) {
        wholesales::TdlgWholeSalesPLUFilter filter;
        platform::Modal::exec(&filter);
    });
    session::registerModalEntry(QLatin1String(salesperson::SpSaleSchemaTitle),
                            [] { return new salesperson::TdlgSpSaleSchemaFilter; });
    // One entry per forecast family. The lambda copies the family, since the loop's reference ends
    // with its iteration while the factory is called later.
    for (const forecast::ForecastFamily &family : forecast::forecastFamilies())
        session::registerModalEntry(forecast::forecastTitle(family),
                                [family] { return new forecast::TdlgSalesForecastFilter(family); });
    session::registerModalEntry(QStringLiteral("Daily Sales And Stock Balance Report By Group By Category By Department"),
                            [] { return new daily::TdlgDailySalesFilter; });
}

}  // namespace sales
