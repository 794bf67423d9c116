// The stock detail data module: connections, code lists and scratch queries.

#include "stockanalysis/detail/dm_StkDetail.h"

#include "platform/data/Dataset.h"

namespace stockanalysis::detail {

TdmStkDetail::TdmStkDetail(const QString &objectName, const QString &prefix, QObject *parent)
    : QObject(parent), sysDb(prefix + QStringLiteral("Sys")), appDb(prefix + QStringLiteral("App")),
      stkDb(prefix + QStringLiteral("Stk")), m_module(this)
{
    setObjectName(objectName);
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    tblStore = m_module.codeList("tblStore", sysDb, codes + QStringLiteral(", M_Region"), "Mas_Store");
    tblRegion = m_module.codeList("tblRegion", sysDb, codes, "Mas_Region");
    tblBrand = m_module.codeList("tblBrand", appDb, codes, "Mas_Brand");
    tblCategory = m_module.codeList("tblCategory", appDb, codes, "Mas_Category");
    tblGroup = m_module.codeList("tblGroup", appDb, codes, "Mas_Group");
    tblDepartment = m_module.codeList("tblDepartment", appDb, codes, "Mas_Department");
    tblSupplier = m_module.codeList("tblSupplier", appDb, codes, "Mas_Supplier");
    qqryStock = m_module.dataset("qqryStock", appDb,
                                 {"Select M_PluCode M_CODE, M_Desc, M_ODesc, M_Color, M_Size", "From Mas_Stock",
                                  "Order By M_PluCode"});
    qqryStock->setOpenOnDemand(true);
    qryStore = m_module.dataset("qryStore", sysDb);
    qryCheckStk = m_module.dataset("qryCheckStk", stkDb);

    dbSys = m_module.connect("dbSys", sysDb, "POSSYS");
    dbApp = m_module.connect("dbApp", appDb, "POSAPP");
    dbStk = m_module.connect("dbStk", stkDb, "POSSTK", app::DataModule::ReadOnly, app::DataModule::OnFirstUse);
    for (data::Dataset *list : {tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier})
        list->open();
    qqryStock->open();
}

TdmStkDetail::~TdmStkDetail() { m_module.release(); }

framework::analysis::AnalysisLists TdmStkDetail::lists() const
{
    return {tblStore, tblRegion, qryStore, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier, qqryStock, appDb};
}

data::Dataset *TdmStkDetail::groupList(int grouping) const
{
    data::Dataset *const lists[] = {tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier};
    return lists[qBound(0, grouping, 4)];
}

TdmStkDetail &detailModule(const framework::analysis::TdlgAnalysisFilter &filter)
{
    return static_cast<TdmStkDetail &>(filter.module());
}

}  // namespace stockanalysis::detail
