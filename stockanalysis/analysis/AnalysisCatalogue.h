#pragma once

// The catalogue entries of the sales versus stock, fast and slow moving and
// stock balance forecast reports.

namespace stockanalysis::analysis {

void registerAnalysisEntries();

}  // namespace stockanalysis::analysis
