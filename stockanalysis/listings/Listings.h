#pragma once

// The stock master listings and the cost exception listings of the catalogue.

namespace stockanalysis::listings {

// Registers every listing of this folder in the report catalogue.
void registerListingEntries();

}  // namespace stockanalysis::listings
