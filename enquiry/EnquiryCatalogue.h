#pragma once

// The enquiry screens' catalogue entries.

namespace enquiry {

// "Stock Movement Enquiry" and "Stock Receive History Enquiry" open their windows.
void RegisterCatalogueEntries();

}  // namespace enquiry
