#pragma once

// The stock production journal: the adjustment journal's filter over
// production documents, without sub-document or serial-number report.

#include "journals/dlg_JournalFilter.h"

namespace journals {

JournalDefinition produceJournal();

}  // namespace journals
