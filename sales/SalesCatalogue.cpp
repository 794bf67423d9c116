// Registers the sales and delivery analyses with the catalogue.

#include "sales/SalesCatalogue.h"

#include "sales/ARSalesReports.h"
#include "sales/daily/dlg_DailySalesFilter.h"
#include "sales/dlg_DeliveryCustFilter.h"
#include "sales/forecast/dlg_SalesForecastFilter.h"

namespace sales {

void RegisterCatalogueEntries()
{
    registerDeliveryCustEntry();
    registerArEntries();
    forecast::registerForecastEntries();
    daily::registerDailySalesEntry();
}

}  // namespace sales
