// Registration of the per-store and year-to-date reorder filters.

#include "stockanalysis/reorder/ReorderCatalogue.h"

#include "app/session/ReportCatalogue.h"
#include "platform/core/Messages.h"
#include "stockanalysis/movement/dlg_StkMoveFilter.h"
#include "stockanalysis/reorder/dlg_StkOrdDTYFilter.h"
#include "stockanalysis/reorder/dlg_StkOrdStoreFilter.h"
#include "stockanalysis/stocktake/dlg_StkTakeFilter.h"

namespace stockanalysis {

// Registers four report titles in the application catalogue, each with a handler that creates its
// filter dialog and runs it modally. The filter is a local variable, so nothing is connected at
// registration; its data module comes into being when the entry is chosen and goes away once the
// modal call returns. The handlers ignore the context they receive and capture nothing.
void registerReorderStoreEntries()
{
    // Each filter (and its connections) ends when it closes.
    app::registerCatalogueEntry(QLatin1String(ReorderStoreTitle), [](const app::CatalogueContext &) {
        TdlgStkOrdStoreFilter filter;
        platform::Modal::exec(&filter);
    });
    app::registerCatalogueEntry(QLatin1String(ReorderYtdTitle), [](const app::CatalogueContext &) {
        TdlgStkOrdDTYFilter filter;
        platform::Modal::exec(&filter);
    });
    app::registerCatalogueEntry(QLatin1String(MovementTitle), [](const app::CatalogueContext &) {
        TdlgStkMoveFilter filter;
        platform::Modal::exec(&filter);
    });
    app::registerCatalogueEntry(QLatin1String(StockTakeTitle), [](const app::CatalogueContext &) {
        TdlgStkTakeFilter filter;
        platform::Modal::exec(&filter);
    });
}

}  // namespace stockanalysis
