// The stock take variance data module.

#include "stockanalysis/stocktake/dm_StkTakeFilter.h"

#include "framework/ReportDialogConfig.h"
#include "platform/core/CurrentInstance.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/movement/MoveSql.h"
#include "stockanalysis/stocktake/StkTakeSql.h"

namespace stockanalysis {

namespace {

const QString sysDb = QStringLiteral("CoStkTakeFilterSys");
const QString appDb = QStringLiteral("CoStkTakeFilterApp");
const QString stkDb = QStringLiteral("CoStkTakeFilterStk");

const char *const Figures[] = {"TotalPrevBal", "TotalPrevBalVal", "TotalBal", "TotalBalVal", "TotalLost", "TotalLostVal"};

}  // namespace

TdmStkTakeFilter *dmStkTakeFilter() { return platform::CurrentInstance<TdmStkTakeFilter>::get(); }

TdmStkTakeFilter::TdmStkTakeFilter(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmStkTakeFilter"));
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
    tblStkSearch = m_module.dataset("tblStkSearch", appDb,
                                    {"Select M_PluLinkID, M_Barcode, M_Alu, M_Desc, M_ODesc, M_Color, M_Size, "
                                     "M_StockPack, M_UnitCost",
                                     "From Mas_Stock", "Order By M_PluLinkID"});
    qryStore = m_module.dataset("qryStore", sysDb);
    qryCheckStk = m_module.dataset("qryCheckStk", stkDb);
    qrySumBal = m_module.dataset("qrySumBal", stkDb);
    tblStock = m_module.dataset("tblStock", QString());
    tblStockSupp = m_module.dataset("tblStockSupp", QString());
    app::DataModule::addLookups(tblStock, {{"BrandDesc", "M_BRAND", tblBrand, "M_CODE", "M_DESC"},
                                           {"CatDesc", "M_CATEGORY", tblCategory, "M_CODE", "M_DESC"},
                                           {"GroupDesc", "M_GROUP", tblGroup, "M_CODE", "M_DESC"},
                                           {"DeptDesc", "M_DEPARTMENT", tblDepartment, "M_CODE", "M_DESC"}});
    app::DataModule::addLookups(tblStockSupp, {{"StkDesc", "M_PLULINKID", tblStkSearch, "M_PLULINKID", "M_DESC"},
                                               {"StkAttr", "M_PLULINKID", tblStkSearch, "M_PLULINKID", "M_COLOR"},
                                               {"StkSize", "M_PLULINKID", tblStkSearch, "M_PLULINKID", "M_SIZE"},
                                               {"StkBarcode", "M_PLULINKID", tblStkSearch, "M_PLULINKID", "M_BARCODE"},
                                               {"StkAlu", "M_PLULINKID", tblStkSearch, "M_PLULINKID", "M_ALU"},
                                               {"StkODesc", "M_PLULINKID", tblStkSearch, "M_PLULINKID", "M_ODESC"},
                                               {"StkPack", "M_PLULINKID", tblStkSearch, "M_PLULINKID", "M_STOCKPACK"},
                                               {"StkUnitCost", "M_PLULINKID", tblStkSearch, "M_PLULINKID", "M_UNITCOST"},
                                               {"SuppDesc", "M_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
    using framework::Picture;
    for (data::Dataset *d : {tblStock, tblStockSupp}) {
        for (int i = 0; i < 6; ++i)
            d->addCalculatedField(QLatin1String(Figures[i]), QMetaType::Double)
                .setDisplayFormat(framework::pictureFormat(i % 2 ? Picture::Cos : Picture::Qty));
        d->addCalculatedField(QStringLiteral("TotalVariance"), QMetaType::Double)
            .setDisplayFormat(framework::pictureFormat(Picture::Var));
        d->setOnCalcFields([this](data::Dataset &row) { calcFields(row); });
    }
    m_module.connect("dbSys", sysDb, "POSSYS");
    m_module.connect("dbApp", appDb, "POSAPP");
    m_module.connect("dbStk", stkDb, "POSSTK", app::DataModule::ReadOnly, app::DataModule::OnFirstUse);
    for (data::Dataset *list : {tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier})
        list->open();
    for (data::Dataset *list : {qqryStock, tblStkSearch}) {
        list->setOpenOnDemand(true);
        list->open();
    }
    platform::CurrentInstance<TdmStkTakeFilter>::set(this);
}

TdmStkTakeFilter::~TdmStkTakeFilter() { platform::CurrentInstance<TdmStkTakeFilter>::release(this); }

void TdmStkTakeFilter::calcFields(data::Dataset &row) const
{
    double v[6] = {};
    const QString link = row.fieldByName(QStringLiteral("M_PLULINKID")).asString();
    if (qrySumBal->isOpen() && qrySumBal->locate(QStringLiteral("S_PLULINKID"), link))
        for (int i = 0; i < 6; ++i)
            v[i] = qrySumBal->field(i + 1).asFloat();
    for (int i = 0; i < 6; ++i)
        row.fieldByName(QLatin1String(Figures[i])).setValue(i % 2 || i == 2 ? moveCurrency(v[i]) : v[i]);
    row.fieldByName(QStringLiteral("TotalVariance")).setValue(variancePercent(v[0], v[4]));
}

}  // namespace stockanalysis
