// Registers the sales and delivery analyses with the catalogue.

#include "sales/SalesCatalogue.h"

#include "sales/ARSalesReports.h"
#include "sales/daily/dlg_DailySalesFilter.h"
#include "sales/bysku/DeliveryPluC.h"
#include "sales/bysku/DeliveryPluN.h"
#include "sales/dlg_DeliveryCustFilter.h"
#include "sales/wholesales/dlg_WholeSalesPLUFilter.h"
#include "sales/salesperson/dlg_SpSaleSchemaFilter.h"
#include "sales/forecast/dlg_SalesForecastFilter.h"

namespace sales {

void RegisterCatalogueEntries()
{
    registerDeliveryCustEntry();
    registerArEntries();
    wholesales::registerWholeSalesEntry();
    salesperson::registerSpSaleSchemaEntry();
    forecast::registerForecastEntries();
    daily::registerDailySalesEntry();
    bysku::registerDeliveryPluCEntry();
    bysku::registerDeliveryPluNEntry();
}

}  // namespace sales
