#pragma once

// The texts "OK" builds in the AR and free-of-charge filters: the client
// filter over the extracted rows and the criteria printed under the report.
// No range is checked: a From above its To selects nothing. A link-restricted
// user's level stands in place of the ranges, as the filter host words it.

#include "framework/analysis/AnalysisFilterTexts.h"

namespace sales {

struct ArOkInput {
    bool summary = false;  // " Report Format " "Summary": only the grouping's range
    int grouping = 0;      // 0 brand .. 4 default supplier
    bool filter = false;   // "Filter" ticked
    bool skuCode = false;  // "Sku Code" ticked
    framework::analysis::AnalysisRanges ranges;  // `supplier` is the default supplier range
    framework::filter::OwnRange restriction;     // the user, and the "All" box of its level
};

framework::filter::FilterTexts arFilterTexts(const ArOkInput &input);

}  // namespace sales
