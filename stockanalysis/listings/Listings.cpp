// Registration of the stock master and cost exception listings.
#include "stockanalysis/listings/Listings.h"

#include "stockanalysis/listings/dlg_CostException.h"
#include "stockanalysis/listings/dlg_MasterListing.h"
#include "stockanalysis/listings/dlg_OfferFilter.h"
#include "stockanalysis/listings/dlg_WriteOffFilter.h"

namespace stockanalysis::listings {

void registerListingEntries()
{
    registerCostExceptionEntries();
    registerMasterListingEntries();
    registerOfferListingEntry();
    registerWriteOffEntry();
}

}  // namespace stockanalysis::listings
