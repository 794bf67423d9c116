// The lists shared by the stock movement and stock take modules.

#include "stockanalysis/ItemFigureLists.h"

#include "session/DataModule.h"
#include "platform/data/Dataset.h"

namespace stockanalysis {

// Builds the set of datasets behind the stock movement and stock take figures and ties their
// description fields together. The code lists come first, because the item rows and the
// item-and-supplier rows take descriptions from them through lookups that hold the list pointers.
// The result is a plain struct of pointers obtained from the module, and nothing is opened while
// it is built. Opening is a second step, which leaves the two row datasets alone.
ItemFigureLists makeItemFigureLists(session::DataModule &m, const QString &sysDb, const QString &appDb,
                                    const QString &extraStoreColumns)
{
    ItemFigureLists l;
    // The result is unpacked by position. The seven targets share one pointer type, so swapping
    // two of them would still compile and would attach descriptions to the wrong codes.
    std::tie(l.tblStore, l.tblRegion, l.tblBrand, l.tblCategory, l.tblGroup, l.tblDepartment, l.tblSupplier) =
        m.analysisCodeLists("tbl", sysDb, appDb, extraStoreColumns);
    l.qqryStock = m.itemCodeList(appDb);
    l.tblStkSearch = m.dataset("tblStkSearch", appDb,
                               {"Select M_PluLinkID, M_Barcode, M_Alu, M_Desc, M_ODesc, M_Color, M_Size, "
                                "M_StockPack, M_UnitCost",
                                "From Mas_Stock", "Order By M_PluLinkID"});
    l.tblStock = m.dataset("tblStock", QString());
    l.tblStockSupp = m.dataset("tblStockSupp", QString());
    // Each entry gives the new field, the key in the item row, the list, the key in the list and
    // the field fetched. An item with M_BRAND "A1" gets as BrandDesc the M_DESC of the brand whose
    // M_CODE is "A1".
    session::DataModule::addLookups(l.tblStock, {{"BrandDesc", "M_BRAND", l.tblBrand, "M_CODE", "M_DESC"},
                                             {"CatDesc", "M_CATEGORY", l.tblCategory, "M_CODE", "M_DESC"},
                                             {"GroupDesc", "M_GROUP", l.tblGroup, "M_CODE", "M_DESC"},
                                             {"DeptDesc", "M_DEPARTMENT", l.tblDepartment, "M_CODE", "M_DESC"}});
    data::Dataset *items = l.tblStkSearch;
    // Eight of these lookups read tblStkSearch by M_PLULINKID, so a column dropped from its Select
    // above would leave a lookup here without a source. SuppDesc alone goes to the supplier list.
    session::DataModule::addLookups(l.tblStockSupp, {{"StkDesc", "M_PLULINKID", items, "M_PLULINKID", "M_DESC"},
                                                 {"StkAttr", "M_PLULINKID", items, "M_PLULINKID", "M_COLOR"},
                                                 {"StkSize", "M_PLULINKID", items, "M_PLULINKID", "M_SIZE"},
                                                 {"StkBarcode", "M_PLULINKID", items, "M_PLULINKID", "M_BARCODE"},
                                                 {"StkAlu", "M_PLULINKID", items, "M_PLULINKID", "M_ALU"},
                                                 {"StkODesc", "M_PLULINKID", items, "M_PLULINKID", "M_ODESC"},
                                                 {"StkPack", "M_PLULINKID", items, "M_PLULINKID", "M_STOCKPACK"},
                                                 {"StkUnitCost", "M_PLULINKID", items, "M_PLULINKID", "M_UNITCOST"},
                                                 {"SuppDesc", "M_SUPPLIER", l.tblSupplier, "M_CODE", "M_DESC"}});
    return l;
}

void openItemFigureLists(const ItemFigureLists &l)
{
    for (data::Dataset *list : {l.tblStore, l.tblRegion, l.tblBrand, l.tblCategory, l.tblGroup, l.tblDepartment,
                                l.tblSupplier})
        list->open();
    for (data::Dataset *list : {l.qqryStock, l.tblStkSearch}) {
        // The flag has to be set before open(), otherwise the call would be the same plain open
        // the code lists get above.
        list->setOpenOnDemand(true);
        list->open();
    }
}

}  // namespace stockanalysis
