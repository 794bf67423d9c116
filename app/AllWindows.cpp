// Registers every family's catalogue windows and the report designer.
#include "app/AllWindows.h"

#include "app/AppCatalogue.h"
#include "enquiry/EnquiryCatalogue.h"
#include "framework/dlg_Report.h"
#include "journals/JournalCatalogue.h"
#include "platform/core/Messages.h"
#include "platform/report/designer/DesignerEntry.h"
#include "sales/SalesCatalogue.h"
#include "session/ReportCatalogue.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockbalance/BalanceCatalogue.h"

namespace app {

void RegisterAllWindows()
{
    framework::setReportDesigner(report::designer::openDesigner);
    RegisterCatalogueEntries();
    enquiry::RegisterCatalogueEntries();
    journals::RegisterCatalogueEntries();
    stockanalysis::RegisterCatalogueEntries();
    stockbalance::RegisterCatalogueEntries();
    sales::RegisterCatalogueEntries();
    // A window under a title the catalogue does not list would never show:
    // said at once rather than found missing later.
    const QStringList &unlisted = session::unlistedRegisteredTitles();
    if (!unlisted.isEmpty())
        platform::Messages::error(QStringLiteral("Not in the report catalogue, so never listed:\r\n") +
                                  unlisted.join(QStringLiteral("\r\n")));
}

}  // namespace app
