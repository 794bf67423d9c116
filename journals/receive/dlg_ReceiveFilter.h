#pragma once

// The stock receiving journal (dlgReceiveFilter): receipts by supplier and
// the person who ordered them, with cost figures; "FOC/SHORT/OVER" keeps
// only the lines with a free-of-charge, short or over quantity.

#include "journals/JournalDefinition.h"

namespace journals {

JournalDefinition receiveJournal();
// The ranges of a journal of supplier documents: document date, reference
// number, supplier, the person (`personLabel`, "Order By") and preparing user.
QList<RangeDefinition> supplierDocumentRanges(const QString &personLabel, const QString &personCriteria);
// Its sorts, the person's item and caption being `personLabel`.
QList<SortDefinition> supplierDocumentSorts(const QString &personLabel);
// The line filter of "FOC/SHORT/OVER": applied to the line dataset when
// ticked, removed otherwise.
void applyFocLineFilter(data::Dataset &lines, bool focOnly);

}  // namespace journals
