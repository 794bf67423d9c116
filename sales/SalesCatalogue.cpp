// Registers the sales and delivery analyses with the catalogue.

#include "sales/SalesCatalogue.h"

#include "sales/ARSalesReports.h"
#include "sales/dlg_DeliveryCustFilter.h"
#include "sales/salesperson/dlg_SpSaleSchemaFilter.h"

namespace sales {

void RegisterCatalogueEntries()
{
    registerDeliveryCustEntry();
    registerArEntries();
    salesperson::registerSpSaleSchemaEntry();
}

}  // namespace sales
