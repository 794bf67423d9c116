#pragma once

// The enquiry screens' catalogue entries.

namespace enquiry {

// "Stock Movement Enquiry", "Stock Receive History Enquiry" and "Stock Card
// Information Enquiry" open their windows.
void RegisterCatalogueEntries();

}  // namespace enquiry
