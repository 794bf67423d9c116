// The lists shared by the stock movement and stock take modules.

#include "stockanalysis/ItemFigureLists.h"

#include "app/session/DataModule.h"
#include "platform/data/Dataset.h"

namespace stockanalysis {

ItemFigureLists makeItemFigureLists(app::DataModule &m, const QString &sysDb, const QString &appDb,
                                    const QString &extraStoreColumns)
{
    ItemFigureLists l;
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    l.tblStore = m.codeList("tblStore", sysDb, codes + QStringLiteral(", M_Region") + extraStoreColumns, "Mas_Store");
    l.tblRegion = m.codeList("tblRegion", sysDb, codes, "Mas_Region");
    l.tblBrand = m.codeList("tblBrand", appDb, codes, "Mas_Brand");
    l.tblCategory = m.codeList("tblCategory", appDb, codes, "Mas_Category");
    l.tblGroup = m.codeList("tblGroup", appDb, codes, "Mas_Group");
    l.tblDepartment = m.codeList("tblDepartment", appDb, codes, "Mas_Department");
    l.tblSupplier = m.codeList("tblSupplier", appDb, codes, "Mas_Supplier");
    l.qqryStock = m.dataset("qqryStock", appDb,
                            {"Select M_PluCode M_CODE, M_Desc, M_ODesc, M_Color, M_Size", "From Mas_Stock",
                             "Order By M_PluCode"});
    l.tblStkSearch = m.dataset("tblStkSearch", appDb,
                               {"Select M_PluLinkID, M_Barcode, M_Alu, M_Desc, M_ODesc, M_Color, M_Size, "
                                "M_StockPack, M_UnitCost",
                                "From Mas_Stock", "Order By M_PluLinkID"});
    l.tblStock = m.dataset("tblStock", QString());
    l.tblStockSupp = m.dataset("tblStockSupp", QString());
    app::DataModule::addLookups(l.tblStock, {{"BrandDesc", "M_BRAND", l.tblBrand, "M_CODE", "M_DESC"},
                                             {"CatDesc", "M_CATEGORY", l.tblCategory, "M_CODE", "M_DESC"},
                                             {"GroupDesc", "M_GROUP", l.tblGroup, "M_CODE", "M_DESC"},
                                             {"DeptDesc", "M_DEPARTMENT", l.tblDepartment, "M_CODE", "M_DESC"}});
    data::Dataset *items = l.tblStkSearch;
    app::DataModule::addLookups(l.tblStockSupp, {{"StkDesc", "M_PLULINKID", items, "M_PLULINKID", "M_DESC"},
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
        list->setOpenOnDemand(true);
        list->open();
    }
}

}  // namespace stockanalysis
