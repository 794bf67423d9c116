#pragma once

// The stock analysis family's catalogue entries.

namespace stockanalysis {

// Registers the stock error listings, the reorder, alert, movement, stock
// take, detail and analysis reports and the master listings in the report
// catalogue, and installs the catalogue's "Please Wait..." box the listings
// open behind; main calls it once.
void RegisterCatalogueEntries();

}  // namespace stockanalysis
