// The deliveries by SKU as a row of the by-SKU work-table mechanism.

#include "sales/bysku/DeliveryPluN.h"

#include "session/ReportCatalogue.h"
#include "framework/bysku/dlg_PluFilter.h"

namespace sales::bysku {

using framework::bysku::PluJournal;

// Fills in the record that describes this report to the shared by-SKU mechanism and returns it by
// value. The texts in the braces are matched by position, so their order must follow PluJournal,
// while the remaining settings are assigned by name.
PluJournal deliveryPluN()
{
    PluJournal j{QLatin1String(DeliveryPluNTitle),
                 QStringLiteral("dlgDeliveryPluNFilter"),
                 QStringLiteral("Sales/Delivery Report By Sku Filter Criteria"),
                 QStringLiteral("dlgDeliveryPluN"),
                 QStringLiteral("D"),
                 QStringLiteral("deliveryplu.db"),
                 QStringLiteral("Stock Sales/Delivery By Sku - ")};
    j.templatePrefix = QStringLiteral("Stock Delivery By Sku - ");
    j.extra = framework::bysku::ExtraRange::Customer;
    j.itemRestriction = true;
    return j;
}

}  // namespace sales::bysku
