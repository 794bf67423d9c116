#pragma once

// The stock take journal: stock-take documents by date, number and preparer.

#include "journals/dlg_JournalFilter.h"

namespace journals {

JournalDefinition takeJournal();

}  // namespace journals
