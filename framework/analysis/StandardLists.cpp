// The standard code lists of an analysis filter's data module.
#include "framework/analysis/StandardLists.h"

#include "session/DataModule.h"
#include "platform/data/Dataset.h"

namespace framework::analysis {

// Creates the code list datasets on a filter's data module and later opens them. The two steps are
// separate because opening needs the connections to exist; the returned structure carries the
// datasets from one to the other.
AnalysisLists addStandardLists(session::DataModule &module, const QString &appDb, const QString &sysDb)
{
    AnalysisLists l;
    std::tie(l.stores, l.regions, l.brands, l.categories, l.groups, l.departments, l.suppliers) =
        module.analysisCodeLists("qry", sysDb, appDb);
    l.regionStores = module.dataset("qryRegionStores", sysDb);
    // The item code is renamed to M_CODE, the name under which the filter reads it.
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
    // Set before open(), so that the opening itself already follows it.
    l.items->setOpenOnDemand(true);
    l.items->open();
}

}  // namespace framework::analysis
