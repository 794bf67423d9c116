// The stock balance family's catalogue entries.

#include "stockbalance/BalanceCatalogue.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "platform/core/Messages.h"
#include "stockbalance/balancenew/dlg_StkBalFilterN.h"
#include "stockbalance/dlg_StkBal2FilterAS.h"
#include "stockbalance/crosstab/dlg_StkBalFilterCrosstab.h"
#include "stockbalance/dlg_StkBalFilter.h"
#include "stockbalance/dlg_StkBalStoreTotal.h"
#include "stockbalance/monthly/dlg_StkBal_MTHFilter.h"

namespace stockbalance {

void RegisterCatalogueEntries()
{
    // The entry's title is the filter's mode; it is created without owner and freed when it closes.
    const session::CatalogueOpener open = [](const session::CatalogueContext &context) {
        BalanceMode mode;
        if (!modeOfTitle(context.title, &mode))
            return;
        TdlgStkBalFilter filter(mode);
        platform::Modal::exec(&filter);
    };
    session::registerCatalogueEntry(QLatin1String(BalanceReportTitle), open);
    session::registerCatalogueEntry(QLatin1String(StockTakeTitle), open);
    session::registerCatalogueEntry(QLatin1String(monthly::MonthlyTitle), [](const session::CatalogueContext &) {
        // A store's monthly figures sum every item of the store, so a user who
        // may see only some suppliers' or brands' items may not see them.
        if (session::userRestriction().restricted()) {
            platform::Messages::information(QStringLiteral(
                "The monthly stock balance covers every item of a store; it is not available to a user who is "
                "restricted to some items."));
            return;
        }
        monthly::TdlgStkBal_MTHFilter window;
        platform::Modal::exec(&window);
    });
    session::registerCatalogueEntry(QLatin1String(AsByStoreTitle), [](const session::CatalogueContext &) {
        TdlgStkBal2FilterAS filter;
        platform::Modal::exec(&filter);
    });
    session::registerCatalogueEntry(QLatin1String(NewBalanceTitle), [](const session::CatalogueContext &) {
        TdlgStkBalFilterN filter;
        platform::Modal::exec(&filter);
    });
    session::registerCatalogueEntry(QLatin1String(StoreTotalTitle), [](const session::CatalogueContext &) {
        TdlgStkBalFilterStoreTotal filter;
        platform::Modal::exec(&filter);
    });
    session::registerCatalogueEntry(QLatin1String(crosstab::MultiStoreTitle),
                                [](const session::CatalogueContext &) { crosstab::openMultiStoreFilter(); });
    session::registerCatalogueEntry(QLatin1String(crosstab::AttributeSizeTitle),
                                [](const session::CatalogueContext &) { crosstab::openAttributeSizeFilter(); });
}

}  // namespace stockbalance
