#pragma once

// The delivery order journal (dlgDeliveryFilter): deliveries narrowed by
// their sub-document (supply or return), with price figures.

#include "journals/JournalDefinition.h"

namespace journals {

JournalDefinition deliveryJournal();
// The sub-document condition of the "Sub Document" item (0 All, 1 Supply,
// 2 Return), appended with no blank to the document term.
QString subDocumentSuffix(int item);

}  // namespace journals
