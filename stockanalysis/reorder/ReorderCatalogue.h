#pragma once

// The catalogue entries of the per-store and year-to-date reorder reports and
// of the stock movement report.

namespace stockanalysis {

// Registers "Stock Reorder Report (Store)", "Stock Reorder Report by YTD Sales"
// and "Stock Movement Report".
void registerReorderStoreEntries();

}  // namespace stockanalysis
