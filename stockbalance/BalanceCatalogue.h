#pragma once

// The stock balance family's catalogue entries.

namespace stockbalance {

// "Stock Balance Report" and "Stock Take Listing" open the balance filter in their mode;
// "Attribute & Size Balance Report", "Stock Balance Report (New)" and
// "Stock Balance Report - Multi Store (Total)" their own filters.
void RegisterCatalogueEntries();

}  // namespace stockbalance
