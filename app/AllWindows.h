#pragma once

// The composition of the program's windows: every family registers the
// windows of its catalogue entries, and the designer is wired to the reports.

namespace app {

// Registers every family's windows; titles the catalogue does not list are
// named in an error message.
void RegisterAllWindows();

}  // namespace app
