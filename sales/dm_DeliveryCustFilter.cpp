// The delivery-by-customer data module: connections, lists, master, lines and sums.

#include "sales/dm_DeliveryCustFilter.h"

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "sales/SalesSql.h"

namespace sales {

namespace {

// Sets up the datasets of a delivery report by customer: the customers as master, their delivery
// lines as detail, and a separate dataset for the sums, all three created here without SQL. The
// constructor creates the datasets, then the connections they refer to by name, and opens the
// lists last. Lines and sums share one calculation handler, which reads rebateRate when a row is
// calculated, so the rate has to be set before those rows are read.
const QString sysDb = QStringLiteral("CoDeliveryCustFilterSys");
const QString appDb = QStringLiteral("CoDeliveryCustFilterApp");
const QString stkDb = QStringLiteral("CoDeliveryCustFilterStk");

}  // namespace

TdmDeliveryCustFilter::TdmDeliveryCustFilter(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmDeliveryCustFilter"));
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    tblStore = m_module.codeList("tblStore", sysDb, codes + QStringLiteral(", M_Region"), "Mas_Store");
    tblRegion = m_module.codeList("tblRegion", sysDb, codes, "Mas_Region");
    qryStore = m_module.dataset("qryStore", sysDb);
    tblClass = m_module.codeList("tblClass", appDb, codes, "Mas_Class");
    tblType = m_module.codeList("tblType", appDb, codes, "Mas_Type");
    qqryCustomer = m_module.codeList("qqryCustomer", appDb, codes, "Mas_Customer");
    tblStkSearch = m_module.dataset("tblStkSearch", appDb,
                                    {"Select M_PluLinkID, M_Barcode, M_Alu, M_Desc, M_ODesc, M_Color, M_Size, "
                                     "M_StockPack From Mas_Stock Order By M_PluLinkID"});
    tblStkSearch->setOpenOnDemand(true);
    qryCheckStk = m_module.dataset("qryCheckStk", stkDb);

    // The connection name is empty because the statement set later names its tables by connection
    // itself.
    tblCustomer = m_module.dataset("tblCustomer", QString());
    session::DataModule::addLookups(tblCustomer, {{"ClassDesc", "M_CLASS", tblClass, "M_CODE", "M_DESC"},
                                              {"TypeDesc", "M_TYPE", tblType, "M_CODE", "M_DESC"}});
    tblSLedger = m_module.dataset("tblSLedger", stkDb);
    // Ties the lines to the current customer: the detail statement takes its :M_Code from the
    // master row.
    tblSLedger->setMasterSource(tblCustomer);
    session::DataModule::addLookups(tblSLedger, {{"StkDesc", "S_PLULINKID", tblStkSearch, "M_PLULINKID", "M_DESC"},
                                             {"StkAttr", "S_PLULINKID", tblStkSearch, "M_PLULINKID", "M_COLOR"},
                                             {"StkSize", "S_PLULINKID", tblStkSearch, "M_PLULINKID", "M_SIZE"}});
    tblSLedgerT = m_module.dataset("tblSLedgerT", stkDb);
    // The sums get the same five figures from the same handler, so they are worked out from the
    // summed amounts and not by adding up the figures of the lines. Both statements must therefore
    // return S_QTY, S_TOTAL, S_COSTTOTAL and S_DISCOUNT under exactly these names.
    for (data::Dataset *d : {tblSLedger, tblSLedgerT}) {
        for (const char *name : {"Profit", "S_Sales_Rebate", "NetPrice", "ItemDisc", "ProfitMgn"})
            d->addCalculatedField(QLatin1String(name), QMetaType::Double);
        d->setOnCalcFields([this](data::Dataset &row) { tblSLedgerCalcFields(row); });
    }

    dbSys = m_module.connect("dbSys", sysDb, "POSSYS");
    dbApp = m_module.connect("dbApp", appDb, "POSAPP");
    // The stock connection can wait for its first use, since no list opened below reads from it.
    dbStk = m_module.connect("dbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    for (data::Dataset *list : {tblStore, tblRegion, tblClass, tblType, qqryCustomer})
        list->open();
    tblStkSearch->open();
}

TdmDeliveryCustFilter::~TdmDeliveryCustFilter() = default;

// Writes only the calculated fields of the row it is given, so one handler can serve both
// datasets.
void TdmDeliveryCustFilter::tblSLedgerCalcFields(data::Dataset &d) const
{
    auto value = [&d](const char *name) { return d.fieldByName(QLatin1String(name)).asFloat(); };
    const CustFigures f = custFigures(value("S_QTY"), value("S_TOTAL"), value("S_COSTTOTAL"), value("S_DISCOUNT"),
                                      rebateRate);
    d.fieldByName(QStringLiteral("Profit")).setValue(f.profit);
    d.fieldByName(QStringLiteral("S_Sales_Rebate")).setValue(f.rebate);
    d.fieldByName(QStringLiteral("NetPrice")).setValue(f.netPrice);
    d.fieldByName(QStringLiteral("ItemDisc")).setValue(f.itemDisc);
    d.fieldByName(QStringLiteral("ProfitMgn")).setValue(f.profitMgn);
}

}  // namespace sales
