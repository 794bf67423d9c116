#pragma once

// The supplier return note journal (dlgSupplierReturnFilter): the notes of
// AP_SRF and their lines, by supplier and the person who returned them, with
// cost figures; its status and store make one term in front of the ranges.

#include "journals/JournalDefinition.h"

namespace journals {

JournalDefinition supplierReturnJournal();

}  // namespace journals
