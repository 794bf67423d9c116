#pragma once

// The catalogue entry "Stock Balance Report-MONTHLY".

namespace stockbalance::monthly {

// Registers the entry: it opens the monthly window for users whose view is
// not narrowed to some items (the monthly figures cover whole stores).
void RegisterMonthlyEntry();

}  // namespace stockbalance::monthly
