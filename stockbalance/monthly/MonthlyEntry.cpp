// The monthly stock balance's catalogue entry.

#include "stockbalance/monthly/MonthlyEntry.h"

#include "app/session/CurrentUser.h"
#include "app/session/ReportCatalogue.h"
#include "platform/core/Messages.h"
#include "stockbalance/monthly/dlg_StkBal_MTHFilter.h"

namespace stockbalance::monthly {

void RegisterMonthlyEntry()
{
    app::registerCatalogueEntry(QLatin1String(MonthlyTitle), [](const app::CatalogueContext &) {
        const app::CurrentUser &user = app::currentUser();
        // A store's monthly figures sum every item of the store, so a user who
        // may see only some suppliers' or brands' items may not see them.
        if (user.isSupplierLogin() || (user.UserLinkType != 0 && !app::userRestriction().LinkCodeList.isEmpty())) {
            platform::Messages::information(QStringLiteral(
                "The monthly stock balance covers every item of a store; it is not available to a user who is "
                "restricted to some items."));
            return;
        }
        TdlgStkBal_MTHFilter window;
        platform::Modal::exec(&window);
    });
}

}  // namespace stockbalance::monthly
