#include "journals/dm_StockJournal.h"

#include "app/AppSettings.h"
#include "app/uni_Common.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace journals {

namespace {

TdmStockJournal *g_instance = nullptr;

const QString sysDb = QStringLiteral("CoStkJournalSysDB");
const QString appDb = QStringLiteral("CoStkJournalAppDB");
const QString stkDb = QStringLiteral("CoStkJournalStkDB");

using data::makeDataset;

data::Dataset *makeCodeList(QObject *parent, const char *name, const QString &databaseName, const QString &columns,
                            const char *table)
{
    return makeDataset(parent, name, databaseName,
                       {"Select", columns, "From", QLatin1String(table), "Order By", "M_Code"});
}

data::Connection *makeConnection(QObject *parent, const char *name, const QString &databaseName, const char *alias,
                                 bool readOnly)
{
    auto *connection = new data::Connection(databaseName, QLatin1String(alias), readOnly, /*connectNow*/ true, parent);
    connection->setObjectName(QLatin1String(name));
    return connection;
}

double num(const data::Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asFloat();
}

double sumOf(const data::Dataset &d, std::initializer_list<const char *> fields)
{
    double total = 0;
    for (const char *f : fields)
        total += num(d, f);
    return total;
}

double roundAmount(double value)
{
    return app::RoundValue(value, qint8(app::appSettings().AmtRoundDigits), 0, true);
}

}  // namespace

TdmStockJournal *dmStockJournal() { return g_instance; }

TdmStockJournal::TdmStockJournal(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmStockJournal"));
    const QString codeColumns = QStringLiteral("M_Code, M_Desc, M_ODesc");

    // Datasets first: should a connection fail below, QObject frees them
    // before the connections that were made.
    tblRegion = makeCodeList(this, "tblRegion", sysDb, codeColumns, "Mas_Region");
    tblStore = makeCodeList(this, "tblStore", sysDb, codeColumns + QStringLiteral(", M_Region"), "Mas_Store");
    qryStore = makeDataset(this, "qryStore", sysDb);
    tblUser = makeCodeList(this, "tblUser", appDb, codeColumns, "Mas_User");
    tblSPerson = makeCodeList(this, "tblSPerson", appDb, codeColumns, "Mas_User");
    tblSupplier = makeCodeList(this, "tblSupplier", appDb, codeColumns, "Mas_Supplier");
    tblCustomer = makeCodeList(this, "tblCustomer", appDb, codeColumns + QStringLiteral(", M_Debtor"), "Mas_Customer");
    tblStock = makeDataset(this, "tblStock", appDb,
                           {"Select", "M_PluLinkID, M_Desc, M_Color, M_Size, M_StockPack, M_Brand, M_Category, "
                                      "M_Group, M_Department",
                            "From", "Mas_Stock", "Order By", "M_PluLinkID"});
    tblPrice = makeDataset(this, "tblPrice", appDb, {"SELECT * FROM MAS_STOCK_PRICE", "WHERE M_QTY=1 AND M_OFQTY=1"});
    qryBrand = makeDataset(this, "qryBrand", appDb, {"Select * From Mas_Brand Order By M_Code"});
    qryCategory = makeDataset(this, "qryCategory", appDb, {"Select * From Mas_Category Order By M_Code"});
    qryGroup = makeDataset(this, "qryGroup", appDb, {"Select * From Mas_Group Order By M_Code"});
    qryDepartment = makeDataset(this, "qryDepartment", appDb, {"Select * From Mas_Department Order By M_Code"});
    tblMLedger = makeDataset(this, "tblMLedger", stkDb,
                             {QLatin1String(MLedgerBaseLines[0]), QLatin1String(MLedgerBaseLines[1]),
                              QLatin1String(MLedgerBaseLines[2])});
    tmpPluLinkID = makeDataset(this, "tmpPluLinkID", stkDb,
                               {"Select ", "*", "From Stk_SLedger", "Where", "S_ID=:S_ID", "Order By", "S_SeqNo"});
    tblLedgerSum = makeDataset(this, "tblLedgerSum", stkDb,
                               {"Select S_ID, Count(S_PluCode) S_Count, Sum(S_Qty) S_Qty, "
                                "Sum(S_QTY_PER_BOX) S_QTY_PER_BOX, Sum(S_CBM_PER_CARTON) S_CBM_PER_CARTON, "
                                "Sum(S_CARTONTOTAL) S_CARTONTOTAL, Sum(S_CBMTOTAL) S_CBMTOTAL",
                                "From Stk_SLedger", "WHERE S_ID=:S_ID", "Group by S_ID"});
    qrySumTotal = makeDataset(this, "qrySumTotal", stkDb,
                              {"select sum(S_Total),sum(S_Discount), Count(S_PluCode) from STK_SLedger",
                               "where S_ID=:S_ID"});
    qrySLedSN = makeDataset(this, "qrySLedSN", stkDb, {"Select * From Stk_Sledger_Sn"});
    tblSupplierReturn = makeDataset(this, "tblSupplierReturn", stkDb, {"Select ", "*", "From AP_SRF"});
    tblSupplierReturnDtl = makeDataset(this, "tblSupplierReturnDtl", stkDb,
                                       {"Select ", "*", "From AP_SRF_DETAIL", "Where", "S_ID=:S_ID", "Order By",
                                        "S_SeqNo"});
    for (data::Dataset *detail : {tmpPluLinkID, tblLedgerSum, qrySumTotal, tblSupplierReturnDtl}) {
        detail->setParam(QStringLiteral("S_ID"), QString());
        detail->setMasterSource(detail == tblSupplierReturnDtl ? tblSupplierReturn : tblMLedger);
    }

    dsRegion = tblRegion;
    dsStore = tblStore;
    dsUser = tblUser;
    dsSPerson = tblSPerson;
    dsSupplier = tblSupplier;
    dsCustomer = tblCustomer;
    dsStock = tblStock;
    dsMLedger = tblMLedger;
    dsSLedger = tmpPluLinkID;
    dsLedgerSum = tblLedgerSum;
    dsSumTotal = qrySumTotal;
    dsSupplierReturn = tblSupplierReturn;
    dsSupplierReturnDtl = tblSupplierReturnDtl;

    // The classification names of an item, looked up by its codes.
    const struct {
        const char *name, *code;
        data::Dataset *list;
    } names[] = {{"BrandName", "M_BRAND", qryBrand},
                 {"CatName", "M_CATEGORY", qryCategory},
                 {"GroupName", "M_GROUP", qryGroup},
                 {"DeptName", "M_DEPARTMENT", qryDepartment}};
    for (const auto &n : names)
        tblStock->addLookupField(QLatin1String(n.name), QLatin1String(n.code), n.list, QStringLiteral("M_CODE"),
                                 QStringLiteral("M_DESC"));
    addHeaderFields(tblMLedger, true);
    addHeaderFields(tblSupplierReturn, false);
    addLineFields(tmpPluLinkID, true);
    addLineFields(tblSupplierReturnDtl, false);

    dbSys = makeConnection(this, "dbSys", sysDb, "POSSYS", true);
    dbApp = makeConnection(this, "dbApp", appDb, "POSAPP", true);
    dbStk = makeConnection(this, "dbStk", stkDb, "POSSTK", false);

    // The item master and the price table are read when first used (a lookup
    // window, an item detail report), not with the module.
    tblStock->setOpenOnDemand(true);
    tblPrice->setOpenOnDemand(true);
    for (data::Dataset *list : {tblRegion, tblStore, tblUser, tblSPerson, tblSupplier, qryBrand, qryCategory, qryGroup,
                                qryDepartment, tblStock, tblPrice})
        list->open();
    tblLedgerSum->open();  // follows the header from here on (ItemCount)
    DataModuleCreate();
    g_instance = this;
}

TdmStockJournal::~TdmStockJournal()
{
    if (g_instance == this)
        g_instance = nullptr;
    // Details before their master, the datasets before their connections.
    for (data::Dataset *detail : {tmpPluLinkID, tblLedgerSum, qrySumTotal, tblSupplierReturnDtl})
        detail->setMasterSource(nullptr);
    qDeleteAll(findChildren<data::Dataset *>(QString(), Qt::FindDirectChildrenOnly));
    delete dbStk;
    delete dbApp;
    delete dbSys;
}

void TdmStockJournal::DataModuleCreate()
{
    tblCustomer->open();
}

void TdmStockJournal::addHeaderFields(data::Dataset *headers, bool withFreightAndItemCount)
{
    struct Lookup {
        const char *name, *key;
        data::Dataset *source;
        const char *result;
    };
    const Lookup lookups[] = {
        {"SPDesc", "S_SALESPERSON", tblSPerson, "M_DESC"},   {"SPODesc", "S_SALESPERSON", tblSPerson, "M_ODESC"},
        {"CustDesc", "S_CUSTOMER", tblCustomer, "M_DESC"},   {"CustODesc", "S_CUSTOMER", tblCustomer, "M_ODESC"},
        {"CustDebtorCode", "S_CUSTOMER", tblCustomer, "M_DEBTOR"},
        {"SuppDesc", "S_SUPPLIER", tblSupplier, "M_DESC"},   {"SuppODesc", "S_SUPPLIER", tblSupplier, "M_ODESC"},
        {"UserDesc", "S_USER", tblUser, "M_DESC"},           {"UserODesc", "S_USER", tblUser, "M_ODESC"},
        {"StoreDesc", "S_STORE_FROM", tblStore, "M_DESC"},   {"StoreODesc", "S_STORE_FROM", tblStore, "M_ODESC"},
        {"StoreToDesc", "S_STORE_TO", tblStore, "M_DESC"},
    };
    for (const Lookup &l : lookups) {
        if (!withFreightAndItemCount && qstrcmp(l.name, "CustDebtorCode") == 0)
            continue;
        headers->addLookupField(QLatin1String(l.name), QLatin1String(l.key), l.source, QStringLiteral("M_CODE"),
                                QLatin1String(l.result));
    }
    for (const char *name : {"Profit", "Markup_Rate", "Markdown_Rate", "S_GST_TAXABLE_O", "S_GST_TAXABLE_I",
                             "S_CostSubTotal", "S_PriceSubTotal"})
        headers->addCalculatedField(QLatin1String(name), QMetaType::Double);
    if (!withFreightAndItemCount) {
        headers->setOnCalcFields([this](data::Dataset &d) { tblSupplierReturnCalcFields(d); });
        return;
    }
    headers->addLookupField(QStringLiteral("ItemCount"), QStringLiteral("S_ID"), tblLedgerSum, QStringLiteral("S_ID"),
                            QStringLiteral("S_COUNT"));
    for (const char *name : {"S_PRICE_FREIGHT", "S_COST_FREIGHT"})
        headers->addCalculatedField(QLatin1String(name), QMetaType::Double);
    headers->setOnCalcFields([this](data::Dataset &d) { tblMLedgerCalcFields(d); });
}

void TdmStockJournal::addLineFields(data::Dataset *lines, bool withPriceFigures)
{
    struct Lookup {
        const char *name, *result;
    };
    const Lookup items[] = {{"Attribute", "M_COLOR"},     {"Size", "M_SIZE"},          {"StockPack", "M_STOCKPACK"},
                            {"Description", "M_DESC"},    {"BrandCode", "M_BRAND"},    {"CatCode", "M_CATEGORY"},
                            {"GroupCode", "M_GROUP"},     {"DeptCode", "M_DEPARTMENT"},
                            {"BrandName", "BrandName"},   {"CatName", "CatName"},
                            {"GroupName", "GroupName"},   {"DeptName", "DeptName"}};
    for (const Lookup &l : items)
        lines->addLookupField(QLatin1String(l.name), QStringLiteral("S_PLULINKID"), tblStock,
                              QStringLiteral("M_PLULINKID"), QLatin1String(l.result));
    for (const char *name : {"S_AVGTOTAL", "NetPrice", "Price_ExclGST"})
        lines->addCalculatedField(QLatin1String(name), QMetaType::Double);
    if (!withPriceFigures) {
        lines->setOnCalcFields([this](data::Dataset &d) { tblSupplierReturnDtlCalcFields(d); });
        return;
    }
    lines->addLookupField(QStringLiteral("RSP"), QStringLiteral("S_LINKCODE"), tblPrice, QStringLiteral("M_LINKCODE"),
                          QStringLiteral("M_PRICE"));
    for (const char *name : {"RSPTotal", "StkBalValue"})
        lines->addCalculatedField(QLatin1String(name), QMetaType::Double);
    lines->setOnCalcFields([this](data::Dataset &d) { tmpPluLinkIDCalcFields(d); });
}

namespace {

// Steps shared by document headers and supplier return notes.
void headerFigures(data::Dataset &d)
{
    auto set = [&d](const char *field, double value) { d.fieldByName(QLatin1String(field)).setValue(value); };
    set("S_GST_TAXABLE_O", sumOf(d, {"S_GST_AMT_S_O", "S_GST_AMT_Z_O", "S_GST_AMT_E_O", "S_GST_AMT_O_O"}));
    set("S_GST_TAXABLE_I", sumOf(d, {"S_GST_AMT_S_I", "S_GST_AMT_Z_I", "S_GST_AMT_E_I", "S_GST_AMT_O_I"}));
    set("S_CostSubTotal",
        num(d, "S_COSTTOTAL") - sumOf(d, {"S_GST_TAX_S_I", "S_GST_TAX_Z_I", "S_GST_TAX_E_I", "S_GST_TAX_O_I"}));
    set("S_PriceSubTotal",
        num(d, "S_TOTAL") - sumOf(d, {"S_GST_TAX_S_O", "S_GST_TAX_Z_O", "S_GST_TAX_E_O", "S_GST_TAX_O_O"}));
    const double profit = num(d, "S_TOTAL") - num(d, "S_COSTTOTAL");
    set("Profit", profit);
    const double cost = num(d, "S_COSTTOTAL");
    const double total = num(d, "S_TOTAL");
    set("Markup_Rate", profit / (cost != 0 ? cost : 1) * 100);
    set("Markdown_Rate", profit / (total != 0 ? total : 1) * 100);
}

// The line steps shared by document lines and supplier return lines; the tax
// flag is that of the line's own header.
void lineFigures(data::Dataset &d, const data::Dataset &header)
{
    auto set = [&d](const char *field, double value) { d.fieldByName(QLatin1String(field)).setValue(value); };
    set("S_AVGTOTAL", num(d, "S_AVGCOST") * num(d, "S_QTY"));
    // The tax flag is a two-character CHAR column: compared without its padding.
    const bool inclusive = header.isOpen() && !header.isEmpty() &&
                           header.fieldByName(QStringLiteral("S_INCL_GST")).asString().trimmed() == u"T";
    const double divisor = inclusive ? (num(d, "S_GST_PCN_O") + 100) / 100 : 1;
    set("NetPrice", roundAmount(num(d, "S_TOTAL") / divisor));
    set("Price_ExclGST", roundAmount(num(d, "S_PRICE") / divisor));
}

}  // namespace

void TdmStockJournal::tblMLedgerCalcFields(data::Dataset &d)
{
    headerFigures(d);
    d.fieldByName(QStringLiteral("S_PRICE_FREIGHT")).setValue(num(d, "S_TOTAL") + num(d, "S_FREIGHTTTL"));
    d.fieldByName(QStringLiteral("S_COST_FREIGHT")).setValue(num(d, "S_COSTTOTAL") + num(d, "S_FREIGHTTTL"));
}

void TdmStockJournal::tblSupplierReturnCalcFields(data::Dataset &d)
{
    headerFigures(d);
}

void TdmStockJournal::tblSupplierReturnDtlCalcFields(data::Dataset &d)
{
    lineFigures(d, *tblSupplierReturn);
}

void TdmStockJournal::tmpPluLinkIDCalcFields(data::Dataset &d)
{
    lineFigures(d, *tblMLedger);
    auto set = [&d](const char *field, double value) { d.fieldByName(QLatin1String(field)).setValue(value); };
    set("RSPTotal", roundAmount(num(d, "S_FOC") * num(d, "RSP")));
    set("StkBalValue", roundAmount(num(d, "S_FOC") * num(d, "S_COST")));
}

}  // namespace journals
