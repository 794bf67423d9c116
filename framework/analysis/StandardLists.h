#pragma once

// The code lists most analysis filters offer (stores with their region,
// regions, brands, categories, groups, departments, suppliers, items),
// made on the filter's data module and opened once its connections are made.

#include "framework/analysis/dlg_AnalysisFilter.h"

namespace session {
class DataModule;
}

namespace framework::analysis {

// Datasets named qryStore, qryRegion, qryRegionStores, qryBrand, qryCategory,
// qryGroup, qryDepartment, qrySupplier and qryStock; the stores and regions
// read `sysDb`, the others `appDb`.
AnalysisLists addStandardLists(session::DataModule &module, const QString &appDb, const QString &sysDb);
// Opens the code lists; the item list opens on demand (it can be long).
void openStandardLists(const AnalysisLists &lists);

}  // namespace framework::analysis
