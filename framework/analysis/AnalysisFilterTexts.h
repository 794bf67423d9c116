#pragma once

// The texts "OK" builds in the analysis filters: the client filter over the
// extracted rows, the criteria printed under the report and the range error
// lines, from the grouping, the ranges and the user's restriction.

#include "framework/filter/dlg_ExtractFilter.h"

#include <QString>
#include <array>

namespace framework::analysis {

struct CodeRange {
    QString from;
    QString to;
};

// The ranges of the "Filter" panel as the combos hold them.
struct AnalysisRanges {
    CodeRange plu, brand, category, group, department, supplier;
};

struct AnalysisFilterInput {
    bool supplierGrouping = false;  // "Group By Supplier"
    bool filter = false;            // "Filter" ticked
    bool skuCode = false;           // "Sku Code" ticked
    bool defaultSupplier = false;   // the supplier range is the default supplier's (M_Default_Supplier)
    AnalysisRanges ranges;
    // The second-level ranges (sub brand, category, group, department) and
    // which are shown: a hidden one takes no part in the filter or the criteria.
    std::array<CodeRange, 4> subRanges{};
    std::array<bool, 4> subShown{};
    filter::OwnRange restriction;  // the user, and the "All" box of its level
    QString alwaysTerms;  // the family's terms applied on every OK
};

// The client filter (range terms each followed by " and " + "\r\n", then the
// always-applied terms), the criteria ("Filter Criteria :-\r\n" and the
// lines; empty without "Filter") and the error lines of the ranges whose
// "to" sorts before their "from" (the second-level ranges go unchecked).
// Codes are quoted with data::quotedStr.
filter::FilterTexts analysisFilterTexts(const AnalysisFilterInput &input);

}  // namespace framework::analysis
