#pragma once

// The four journals by SKU (adjustment, receive, return, transfer) as rows
// of the by-SKU work-table mechanism (framework/bysku).

#include "framework/bysku/PluSummary.h"

namespace journals::bysku {

framework::bysku::PluJournal adjustPluJournal();
framework::bysku::PluJournal receivePluJournal();
framework::bysku::PluJournal returnPluJournal();
framework::bysku::PluJournal transferPluJournal();
QList<framework::bysku::PluJournal> pluJournals();

}  // namespace journals::bysku
