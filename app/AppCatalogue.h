#pragma once

// The program's own catalogue entries.

namespace app {

// Registers the windows of app/ itself: the three log books. (Each report
// family registers its own entries.)
void RegisterCatalogueEntries();

}  // namespace app
