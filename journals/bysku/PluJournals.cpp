// The four journals by SKU as rows of the by-SKU work-table mechanism.

#include "journals/bysku/PluJournals.h"

namespace journals::bysku {

using framework::bysku::ExtraRange;
using framework::bysku::PluJournal;

// Supplies four fixed PluJournal descriptions to the by-SKU mechanism, each starting from strings
// given by position and then setting the options in which it differs. Adjustment sets price level
// and non-zero lines, receive and return add a supplier range, and transfer adds a range on the
// destination store.
PluJournal adjustPluJournal()
{
    PluJournal j{"Stock Adjustment Journal By Sku", "dlgAdjustPluFilter", "Stock Adjustment Journal By Sku Filter Criteria",
                 "dlgChangePlu", "A", "changeplu.db", "Stock Change By Sku - "};
    j.priceLevel = true;
    j.nonZeroLines = true;
    return j;
}

PluJournal receivePluJournal()
{
    // The strings fill the members by position, so two of them swapped could still compile. Keep
    // them in the order the struct declares.
    PluJournal j{"Stock Receive Journal By Sku", "dlgReceivePluFilter", "Stock Receiving Journal By Sku Filter Criteria",
                 "dlgReceivePlu", "R", "receiveplu.db", "Stock Receive By Sku - "};
    j.extra = ExtraRange::Supplier;
    return j;
}

PluJournal returnPluJournal()
{
    PluJournal j{"Stock Return Journal By Sku", "dlgReturnPluFilter", "Stock Return Journal By Sku Filter Criteria",
                 "dlgReturnPlu", "E", "returnplu.db", "Stock Return By Sku - "};
    j.extra = ExtraRange::Supplier;
    return j;
}

PluJournal transferPluJournal()
{
    PluJournal j{"Stock Transfer Journal By Sku", "dlgTransferPLUFilter", "Stock Transfer Journal By Sku Filter Criteria",
                 "dlgTransferPLU", "O", "transferplu.db", "Stock Transfer By Sku - "};
    // A transfer is narrowed by the store it goes to, where receive and return use the supplier.
    j.extra = ExtraRange::StoreTo;
    return j;
}

// The list is built anew at each call, so a caller's changes to its copy do not reach the next
// caller.
QList<PluJournal> pluJournals() { return {adjustPluJournal(), receivePluJournal(), returnPluJournal(), transferPluJournal()}; }

}  // namespace journals::bysku
