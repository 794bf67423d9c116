#pragma once

// The catalogue entries of the sales and delivery analyses.

namespace sales {

void RegisterCatalogueEntries();

}  // namespace sales
