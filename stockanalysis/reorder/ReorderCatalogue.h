#pragma once

// The catalogue entries of the per-store and year-to-date reorder reports and
// of the stock movement and stock take variance reports.

namespace stockanalysis {

// Registers "Stock Reorder Report (Store)", "Stock Reorder Report by YTD Sales"
// "Stock Movement Report" and "Stock Take Variance Report".
void registerReorderStoreEntries();

}  // namespace stockanalysis
