// The stock balance family's catalogue entries.

#include "stockbalance/BalanceCatalogue.h"

#include "app/session/ReportCatalogue.h"
#include "platform/core/Messages.h"
#include "stockbalance/balancenew/dlg_StkBalFilterN.h"
#include "stockbalance/dlg_StkBal2FilterAS.h"
#include "stockbalance/crosstab/dlg_StkBalFilterCrosstab.h"
#include "stockbalance/dlg_StkBalFilter.h"
#include "stockbalance/dlg_StkBalStoreTotal.h"
#include "stockbalance/monthly/MonthlyEntry.h"

namespace stockbalance {

void RegisterCatalogueEntries()
{
    // The entry's title is the filter's mode; it is created without owner and freed when it closes.
    const app::CatalogueOpener open = [](const app::CatalogueContext &context) {
        BalanceMode mode;
        if (!modeOfTitle(context.title, &mode))
            return;
        TdlgStkBalFilter filter(mode);
        platform::Modal::exec(&filter);
    };
    app::registerCatalogueEntry(QLatin1String(BalanceReportTitle), open);
    app::registerCatalogueEntry(QLatin1String(StockTakeTitle), open);
    monthly::RegisterMonthlyEntry();
    app::registerCatalogueEntry(QLatin1String(AsByStoreTitle), [](const app::CatalogueContext &) {
        TdlgStkBal2FilterAS filter;
        platform::Modal::exec(&filter);
    });
    app::registerCatalogueEntry(QLatin1String(NewBalanceTitle), [](const app::CatalogueContext &) {
        TdlgStkBalFilterN filter;
        platform::Modal::exec(&filter);
    });
    app::registerCatalogueEntry(QLatin1String(StoreTotalTitle), [](const app::CatalogueContext &) {
        TdlgStkBalFilterStoreTotal filter;
        platform::Modal::exec(&filter);
    });
    app::registerCatalogueEntry(QLatin1String(crosstab::MultiStoreTitle),
                                [](const app::CatalogueContext &) { crosstab::openMultiStoreFilter(); });
    app::registerCatalogueEntry(QLatin1String(crosstab::AttributeSizeTitle),
                                [](const app::CatalogueContext &) { crosstab::openAttributeSizeFilter(); });
}

}  // namespace stockbalance
