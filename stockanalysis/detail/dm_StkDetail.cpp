// The stock detail data modules' shared part: connections, code lists and scratch queries.

#include "stockanalysis/detail/dm_StkDetail.h"

#include "platform/data/Dataset.h"

namespace stockanalysis::detail {

// The three names are members declared before m_module, so they exist when it is built. The prefix
// "CoStkTracFilter" gives CoStkTracFilterSys, CoStkTracFilterApp and CoStkTracFilterStk.
TdmStkDetail::TdmStkDetail(const QString &objectName, const QString &prefix, QObject *parent)
    : QObject(parent), sysDb(prefix + QStringLiteral("Sys")), appDb(prefix + QStringLiteral("App")),
      stkDb(prefix + QStringLiteral("Stk")), m_module(this)
{
    setObjectName(objectName);
    // Matched purely by position: all seven are Dataset pointers, so a swapped pair would compile
    // and show the wrong list.
    std::tie(tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier) =
        m_module.analysisCodeLists("tbl", sysDb, appDb);
    qqryStock = m_module.itemCodeList(appDb);
    // Set ahead of the open() at the end of the constructor, so that it applies to that call.
    qqryStock->setOpenOnDemand(true);
    qryStore = m_module.dataset("qryStore", sysDb);
    qryCheckStk = m_module.dataset("qryCheckStk", stkDb);

    dbSys = m_module.connect("dbSys", sysDb, "POSSYS");
    dbApp = m_module.connect("dbApp", appDb, "POSAPP");
    // Unlike the other two, this connection waits for its first use; the lists opened below are
    // made on sysDb and appDb and do not need it.
    dbStk = m_module.connect("dbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    for (data::Dataset *list : {tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier})
        list->open();
    qqryStock->open();
}

TdmStkDetail::~TdmStkDetail() { m_module.release(); }

framework::analysis::AnalysisLists TdmStkDetail::lists() const
{
    return {tblStore, tblRegion, qryStore, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier, qqryStock, appDb};
}

data::Dataset *TdmStkDetail::groupList(DetailGrouping grouping) const
{
    data::Dataset *const lists[] = {tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier};
    // The array follows the order of DetailGrouping. Values outside it are clamped: 7 gives the
    // supplier list and -1 the brand list.
    return lists[qBound(0, int(grouping), 4)];
}

void TdmStkDetail::addGroupDescriptions(data::Dataset *items) const
{
    session::DataModule::addLookups(items, {{"BrandDesc", "M_BRAND", tblBrand, "M_CODE", "M_DESC"},
                                            {"CatDesc", "M_CATEGORY", tblCategory, "M_CODE", "M_DESC"},
                                            {"DeptDesc", "M_DEPARTMENT", tblDepartment, "M_CODE", "M_DESC"},
                                            {"GroupDesc", "M_GROUP", tblGroup, "M_CODE", "M_DESC"}});
}

}  // namespace stockanalysis::detail
