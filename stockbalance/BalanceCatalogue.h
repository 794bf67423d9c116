#pragma once

// The stock balance family's catalogue entries.

namespace stockbalance {

// "Stock Balance Report" and "Stock Take Listing" open the balance filter in their mode.
void RegisterCatalogueEntries();

}  // namespace stockbalance
