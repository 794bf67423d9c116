#pragma once

// The return outwards journal (dlgReturnFilter): returns by supplier and the
// person who returned them, with cost figures; its status condition stands
// in front of the store condition.

#include "journals/JournalDefinition.h"

namespace journals {

JournalDefinition returnJournal();

}  // namespace journals
