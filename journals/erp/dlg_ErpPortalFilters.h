#pragma once

// The ERP portal's journals: portal receivings (AP_SRC, dlgReceiveFilterERP)
// by supplier and who ordered them with cost figures, and portal
// adjustments (STK_ADJ, dlgAdjustFilterERP) by who prepared them.

#include "journals/JournalDefinition.h"

namespace journals {

JournalDefinition receiveJournalErp();
JournalDefinition adjustJournalErp();

}  // namespace journals
