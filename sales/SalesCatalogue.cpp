// Registers the sales and delivery analyses with the catalogue.

#include "sales/SalesCatalogue.h"

#include "sales/ARSalesReports.h"
#include "sales/bysku/DeliveryPluC.h"
#include "sales/bysku/DeliveryPluN.h"
#include "sales/dlg_DeliveryCustFilter.h"

namespace sales {

void RegisterCatalogueEntries()
{
    registerDeliveryCustEntry();
    registerArEntries();
    bysku::registerDeliveryPluCEntry();
    bysku::registerDeliveryPluNEntry();
}

}  // namespace sales
