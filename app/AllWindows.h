#pragma once

// The composition of the program's windows: every family registers the
// windows of its catalogue entries, and the designer is wired to the reports.

namespace app {

void RegisterAllWindows();

}  // namespace app
