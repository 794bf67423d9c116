#pragma once

// The catalogue entries of the all-store enquiry screens.

namespace enquiry {

// "Stock Area Tracing/Status Enquiry", "Stock Area Performance Enquiry",
// "Stock Area Sales Enquiry" and "Stock Area Turn Over Enquiry".
void RegisterAllStoreEntries();

}  // namespace enquiry
