// The standard code lists of an analysis filter's data module.
#include "framework/analysis/StandardLists.h"

#include "app/session/DataModule.h"
#include "platform/data/Dataset.h"

namespace framework::analysis {

AnalysisLists addStandardLists(app::DataModule &module, const QString &appDb, const QString &sysDb)
{
    const QString codes = QStringLiteral("M_Code, M_Desc, M_Odesc");
    AnalysisLists l;
    l.stores = module.codeList("qryStore", sysDb, codes + QStringLiteral(", M_Region"), "Mas_Store");
    l.regions = module.codeList("qryRegion", sysDb, codes, "Mas_Region");
    l.regionStores = module.dataset("qryRegionStores", sysDb);
    l.brands = module.codeList("qryBrand", appDb, codes, "Mas_Brand");
    l.categories = module.codeList("qryCategory", appDb, codes, "Mas_Category");
    l.groups = module.codeList("qryGroup", appDb, codes, "Mas_Group");
    l.departments = module.codeList("qryDepartment", appDb, codes, "Mas_Department");
    l.suppliers = module.codeList("qrySupplier", appDb, codes, "Mas_Supplier");
    l.items = module.dataset("qryStock", appDb,
                             {"Select M_PluCode M_CODE, M_Desc, M_Odesc, M_Color, M_Size, M_Barcode, M_Alu",
                              "From Mas_Stock", "Order By M_PluCode"});
    l.appDatabase = appDb;
    return l;
}

void openStandardLists(const AnalysisLists &l)
{
    for (data::Dataset *list : {l.stores, l.regions, l.brands, l.categories, l.groups, l.departments, l.suppliers})
        list->open();
    l.items->setOpenOnDemand(true);
    l.items->open();
}

}  // namespace framework::analysis
