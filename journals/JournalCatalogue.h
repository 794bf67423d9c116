#pragma once

// The document journals' entries in the report catalogue.

namespace journals {

// Registers the catalogue entries of the document journals; main calls it
// once after the catalogue's own.
void RegisterCatalogueEntries();

}  // namespace journals
