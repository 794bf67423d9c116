#pragma once

// The catalogue entries of the per-store and year-to-date reorder reports.

namespace stockanalysis {

// Registers "Stock Reorder Report (Store)" and "Stock Reorder Report by YTD Sales".
void registerReorderStoreEntries();

}  // namespace stockanalysis
