// Registers every family's catalogue windows and the report designer.
#include "app/AllWindows.h"

#include "app/AppCatalogue.h"
#include "enquiry/EnquiryCatalogue.h"
#include "framework/dlg_Report.h"
#include "journals/JournalCatalogue.h"
#include "platform/report/designer/DesignerEntry.h"
#include "sales/SalesCatalogue.h"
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
}

}  // namespace app
