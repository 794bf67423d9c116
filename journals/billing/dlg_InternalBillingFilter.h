#pragma once

// Internal billing (document code B): the billing journal
// (dlgInternalBillingFilter), always of one store, narrowed to the documents
// with an invoice number by "Invoice No.", with price figures and each
// document's default-price sums (qrySum, pipeline ppDBBillingMLSum); and the
// accuracy figures of the billing accuracy report (BillingAccuracy.h).

#include "journals/JournalDefinition.h"

namespace journals {

JournalDefinition internalBillingJournal();

}  // namespace journals
