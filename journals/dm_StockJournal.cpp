// The journal data module: connections, code lists, headers, lines and their sums.

#include "journals/dm_StockJournal.h"

#include "session/AppSettings.h"
#include "session/uni_Common.h"
#include "platform/core/CurrentInstance.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/localsql/RowGroups.h"

namespace journals {

namespace {

// Holds a journal's data in one object: code lists, document headers, their lines and the sums per
// document. Datasets are declared first, then their lookup and calculated fields, then the
// connections are made and the code lists opened; the headers wait for the filter's SQL. Lines and
// sums follow the header through S_ID, and callbacks compute the figures of a row from shared
// functions. The sums in tblLedgerSum come from a grouped statement or, after takeSumsFromLines,
// from sumLines, which adds up the lines in memory.
const QString sysDb = QStringLiteral("CoStkJournalSysDB");
const QString appDb = QStringLiteral("CoStkJournalAppDB");
const QString stkDb = QStringLiteral("CoStkJournalStkDB");

// Reads a field by name, so every name used in the figures below must be a column of the statement
// or an added field of that dataset.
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

// The digits come from the setting at each call, so the calculated amounts follow it without being
// stored anywhere here.
double roundAmount(double value)
{
    return session::RoundValue(value, session::appSettings().AmtRoundDigits, 0, true);
}

}  // namespace

// Gives the instance registered by the constructor, which holds from the end of construction until
// the destructor releases it.
TdmStockJournal *dmStockJournal() { return platform::CurrentInstance<TdmStockJournal>::get(); }

// Declares everything before connecting, and registers itself as the last step. If a read fails on
// the way, no half-built module becomes the current one.
TdmStockJournal::TdmStockJournal(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmStockJournal"));
    const QString codeColumns = QStringLiteral("M_Code, M_Desc, M_ODesc");

    // Should a connection fail below, the module frees what was made.
    tblRegion = m_module.codeList("tblRegion", sysDb, codeColumns, "Mas_Region");
    tblStore = m_module.codeList("tblStore", sysDb, codeColumns + QStringLiteral(", M_Region"), "Mas_Store");
    // Declared without a statement. The filter passes it to readRegionStores when a region is
    // chosen.
    qryStore = m_module.dataset("qryStore", sysDb);
    tblUser = m_module.codeList("tblUser", appDb, codeColumns, "Mas_User");
    // Reads the same table as tblUser but as its own dataset, so the salesperson and the user of a
    // document are looked up independently.
    tblSPerson = m_module.codeList("tblSPerson", appDb, codeColumns, "Mas_User");
    tblSupplier = m_module.codeList("tblSupplier", appDb, codeColumns, "Mas_Supplier");
    tblCustomer = m_module.codeList("tblCustomer", appDb, codeColumns + QStringLiteral(", M_Debtor"), "Mas_Customer");
    tblStock = m_module.dataset("tblStock", appDb,
                                {"Select", "M_PluLinkID, M_Desc, M_Color, M_Size, M_StockPack, M_Brand, M_Category, "
                                           "M_Group, M_Department",
                                 "From", "Mas_Stock", "Order By", "M_PluLinkID"});
    // The RSP lookup searches these rows by M_LINKCODE, so prices for other quantities are not
    // picked up.
    tblPrice = m_module.dataset("tblPrice", appDb, {"SELECT * FROM MAS_STOCK_PRICE", "WHERE M_QTY=1 AND M_OFQTY=1"});
    qryBrand = m_module.dataset("qryBrand", appDb, {"Select * From Mas_Brand Order By M_Code"});
    qryCategory = m_module.dataset("qryCategory", appDb, {"Select * From Mas_Category Order By M_Code"});
    qryGroup = m_module.dataset("qryGroup", appDb, {"Select * From Mas_Group Order By M_Code"});
    qryDepartment = m_module.dataset("qryDepartment", appDb, {"Select * From Mas_Department Order By M_Code"});
    // The filter takes this statement as its base when the journal names no header columns of its
    // own, so it must be able to take conditions after it.
    tblMLedger = m_module.dataset("tblMLedger", stkDb,
                                  {QLatin1String(MLedgerBaseLines[0]), QLatin1String(MLedgerBaseLines[1]),
                                   QLatin1String(MLedgerBaseLines[2])});
    tmpPluLinkID = m_module.dataset("tmpPluLinkID", stkDb,
                                    {"Select ", "*", "From Stk_SLedger", "Where", "S_ID=:S_ID", "Order By", "S_SeqNo"});
    // The columns here are repeated by ledgerSumColumns and summedLineFields for the sums made in
    // memory. Change the three together, or ItemCount and the totals will differ between the two
    // ways.
    tblLedgerSum = m_module.dataset("tblLedgerSum", stkDb,
                                    {"Select S_ID, Count(S_PluCode) S_Count, Sum(S_Qty) S_Qty, "
                                     "Sum(S_QTY_PER_BOX) S_QTY_PER_BOX, Sum(S_CBM_PER_CARTON) S_CBM_PER_CARTON, "
                                     "Sum(S_CARTONTOTAL) S_CARTONTOTAL, Sum(S_CBMTOTAL) S_CBMTOTAL",
                                     "From Stk_SLedger", "WHERE S_ID=:S_ID", "Group by S_ID"});
    // Grouped by the document, so the sums of every listed document are read
    // in one statement rather than one per document.
    qrySumTotal = m_module.dataset("qrySumTotal", stkDb,
                                   {"select S_ID, sum(S_Total),sum(S_Discount), Count(S_PluCode) from STK_SLedger",
                                    "where S_ID=:S_ID", "group by S_ID"});
    qrySLedSN = m_module.dataset("qrySLedSN", stkDb, {"Select * From Stk_Sledger_Sn"});
    tblSupplierReturn = m_module.dataset("tblSupplierReturn", stkDb, {"Select ", "*", "From AP_SRF"});
    tblSupplierReturnDtl = m_module.dataset("tblSupplierReturnDtl", stkDb,
                                            {"Select ", "*", "From AP_SRF_DETAIL", "Where", "S_ID=:S_ID", "Order By",
                                             "S_SeqNo"});
    // A journal prints every document's lines: each detail reads the lines of
    // all listed documents at once.
    for (data::Dataset *detail : {tmpPluLinkID, tblLedgerSum, qrySumTotal, tblSupplierReturnDtl}) {
        detail->setDetailReadWithMaster(true);
        // Gives the parameter a value before the master is attached, so the statement is complete
        // even when no header can supply S_ID.
        detail->setParam(QStringLiteral("S_ID"), QString());
        // Return lines follow the supplier return headers; the other three follow the stock
        // documents.
        detail->setMasterSource(detail == tblSupplierReturnDtl ? tblSupplierReturn : tblMLedger);
    }

    // The pair in use until chooseJournalTables picks another.
    m_journal = {tblMLedger, tmpPluLinkID};

    // The ds names are further pointers to the same datasets, so moving or closing one affects the
    // other name too.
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
    // Lines read these names in turn through tblStock. A line thus reaches its brand name in two
    // steps: S_PLULINKID finds the item, and the item's M_BRAND finds the name in qryBrand.
    for (const auto &n : names)
        tblStock->addLookupField(QLatin1String(n.name), QLatin1String(n.code), n.list, QStringLiteral("M_CODE"),
                                 QStringLiteral("M_DESC"));
    addHeaderFields(tblMLedger, true);
    addHeaderFields(tblSupplierReturn, false);
    addLineFields(tmpPluLinkID, true);
    addLineFields(tblSupplierReturnDtl, false);

    // The datasets refer to their connection by these constants, so they could be declared
    // earlier, but none of them may be opened before this point.
    dbSys = m_module.connect("dbSys", sysDb, "POSSYS");
    dbApp = m_module.connect("dbApp", appDb, "POSAPP");
    // Nothing writes through the module: its reads roll back, never commit.
    dbStk = m_module.connect("dbStk", stkDb, "POSSTK");

    // The item master and the price table are read when first used (a lookup
    // window, an item detail report), not with the module.
    tblStock->setOpenOnDemand(true);
    // Has to be set before the loop below, which calls open on both tables; otherwise they would
    // be read at once.
    tblPrice->setOpenOnDemand(true);
    // One read transaction per database for the lists opened here.
    const data::ReadScope sysRead(dbSys), appRead(dbApp), stkRead(dbStk);
    for (data::Dataset *list : {tblRegion, tblStore, tblUser, tblSPerson, tblSupplier, qryBrand, qryCategory, qryGroup,
                                qryDepartment, tblStock, tblPrice})
        list->open();
    // No header is open yet, so there is nothing to sum at this point.
    tblLedgerSum->open();  // follows the header from here on (ItemCount)
    DataModuleCreate();
    platform::CurrentInstance<TdmStockJournal>::set(this);
}

TdmStockJournal::~TdmStockJournal()
{
    // Runs before the members are destroyed, so dmStockJournal() no longer gives this object while
    // its datasets go away.
    platform::CurrentInstance<TdmStockJournal>::release(this);
}

void TdmStockJournal::DataModuleCreate()
{
    tblCustomer->open();
}

// Adds names and figures to a header dataset. The flag separates the stock documents, which have
// freight totals and a line count, from headers that have neither. Each kind gets a callback that
// sets just the fields added for it.
void TdmStockJournal::addHeaderFields(data::Dataset *headers, bool withFreightAndItemCount)
{
    struct Lookup {
        const char *name, *key;
        data::Dataset *source;
        const char *result;
    };
    // Several fields may share a key and a source and differ in the result column: SPDesc and
    // SPODesc both go through S_SALESPERSON.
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
        // Compares the text of the name and not its address. The debtor code is given to the stock
        // document headers alone.
        if (!withFreightAndItemCount && qstrcmp(l.name, "CustDebtorCode") == 0)
            continue;
        headers->addLookupField(QLatin1String(l.name), QLatin1String(l.key), l.source, QStringLiteral("M_CODE"),
                                QLatin1String(l.result));
    }
    for (const char *name : {"Profit", "Markup_Rate", "Markdown_Rate", "S_GST_TAXABLE_O", "S_GST_TAXABLE_I",
                             "S_CostSubTotal", "S_PriceSubTotal"})
        headers->addCalculatedField(QLatin1String(name), QMetaType::Double);
    // Returns before the freight fields and ItemCount are added, so the callback set here must not
    // write to them.
    if (!withFreightAndItemCount) {
        headers->setOnCalcFields([this](data::Dataset &d) { tblSupplierReturnCalcFields(d); });
        return;
    }
    // Looked up by S_ID in whatever tblLedgerSum holds, which lets sumLines replace the statement
    // without a change to this field. A document without lines has no row there.
    headers->addLookupField(QStringLiteral("ItemCount"), QStringLiteral("S_ID"), tblLedgerSum, QStringLiteral("S_ID"),
                            QStringLiteral("S_COUNT"));
    for (const char *name : {"S_PRICE_FREIGHT", "S_COST_FREIGHT"})
        headers->addCalculatedField(QLatin1String(name), QMetaType::Double);
    headers->setOnCalcFields([this](data::Dataset &d) { tblMLedgerCalcFields(d); });
}

// Adds item data and figures to a line dataset. With the flag off, the line gets neither the RSP
// lookup nor the four figures built on prices and quantities.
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
    // One key serves every field here, so a report that reads any of them needs tblStock, which is
    // opened on that demand.
    for (const Lookup &l : items)
        lines->addLookupField(QLatin1String(l.name), QStringLiteral("S_PLULINKID"), tblStock,
                              QStringLiteral("M_PLULINKID"), QLatin1String(l.result));
    for (const char *name : {"S_AVGTOTAL", "NetPrice", "Price_ExclGST"})
        lines->addCalculatedField(QLatin1String(name), QMetaType::Double);
    // The callback and the fields must match: the one set here leaves out priceFigures, whose
    // fields are not added on this path.
    if (!withPriceFigures) {
        lines->setOnCalcFields([this](data::Dataset &d) { tblSupplierReturnDtlCalcFields(d); });
        return;
    }
    lines->addLookupField(QStringLiteral("RSP"), QStringLiteral("S_LINKCODE"), tblPrice, QStringLiteral("M_LINKCODE"),
                          QStringLiteral("M_PRICE"));
    for (const char *name : {"RSPTotal", "StkBalValue", "VariancePcn", "VarianceCost"})
        lines->addCalculatedField(QLatin1String(name), QMetaType::Double);
    // This callback takes the tax flag from tblMLedger. A line dataset with another header needs
    // its own callback, as documentTables sets.
    lines->setOnCalcFields([this](data::Dataset &d) { tmpPluLinkIDCalcFields(d); });
}

namespace {

// Steps shared by document headers and supplier return notes.
void headerFigures(data::Dataset &d)
{
    // The subtotals take the four tax amounts off the total. An S_TOTAL of 106 with tax of 6 gives
    // S_PriceSubTotal 100; S_CostSubTotal does the same with the input taxes.
    auto set = [&d](const char *field, double value) { d.fieldByName(QLatin1String(field)).setValue(value); };
    set("S_GST_TAXABLE_O", sumOf(d, {"S_GST_AMT_S_O", "S_GST_AMT_Z_O", "S_GST_AMT_E_O", "S_GST_AMT_O_O"}));
    set("S_GST_TAXABLE_I", sumOf(d, {"S_GST_AMT_S_I", "S_GST_AMT_Z_I", "S_GST_AMT_E_I", "S_GST_AMT_O_I"}));
    set("S_CostSubTotal",
        num(d, "S_COSTTOTAL") - sumOf(d, {"S_GST_TAX_S_I", "S_GST_TAX_Z_I", "S_GST_TAX_E_I", "S_GST_TAX_O_I"}));
    set("S_PriceSubTotal",
        num(d, "S_TOTAL") - sumOf(d, {"S_GST_TAX_S_O", "S_GST_TAX_Z_O", "S_GST_TAX_E_O", "S_GST_TAX_O_O"}));
    // A total of 120 and a cost of 80 give a profit of 40, a markup of 50 percent on cost and a
    // markdown of 33.33 percent on the total. A zero cost or total is replaced by 1 as the
    // divisor, so no division by zero occurs. These figures are not rounded here.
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
    // The header is read at its current row, so it must stand on the document the line belongs to.
    // S_AVGTOTAL is stored unrounded, unlike the two prices below.
    auto set = [&d](const char *field, double value) { d.fieldByName(QLatin1String(field)).setValue(value); };
    set("S_AVGTOTAL", num(d, "S_AVGCOST") * num(d, "S_QTY"));
    // The tax flag is a two-character CHAR column: compared without its padding.
    const bool inclusive = header.isOpen() && !header.isEmpty() &&
                           header.fieldByName(QStringLiteral("S_INCL_GST")).asString().trimmed() == u"T";
    // At a rate of 6 the divisor is 1.06, so a tax-inclusive S_TOTAL of 106 gives NetPrice 100. A
    // closed or empty header counts as not inclusive; the divisor is then 1 and the amounts are
    // just rounded.
    const double divisor = inclusive ? (num(d, "S_GST_PCN_O") + 100) / 100 : 1;
    set("NetPrice", roundAmount(num(d, "S_TOTAL") / divisor));
    set("Price_ExclGST", roundAmount(num(d, "S_PRICE") / divisor));
}

// The price figures of document lines (not of supplier return lines).
void priceFigures(data::Dataset &d)
{
    // With S_SENTQTY 50 and S_QTY 5, VariancePcn is 10. A previous quantity of 0 gives 0 instead
    // of a division by zero. RSPTotal multiplies by the looked-up RSP, so it depends on the price
    // table.
    auto set = [&d](const char *field, double value) { d.fieldByName(QLatin1String(field)).setValue(value); };
    set("RSPTotal", roundAmount(num(d, "S_FOC") * num(d, "RSP")));
    set("StkBalValue", roundAmount(num(d, "S_FOC") * num(d, "S_COST")));
    // A stock take's variance (S_QTY) against the previous quantity, and at the average cost.
    const double previous = num(d, "S_SENTQTY");
    set("VariancePcn", previous != 0 ? num(d, "S_QTY") / previous * 100 : 0);
    set("VarianceCost", roundAmount(num(d, "S_QTY") * num(d, "S_AVGCOST")));
}

}  // namespace

// Adds the same freight amount to the price total and to the cost total, so the difference between
// the two stays equal to the profit.
void TdmStockJournal::tblMLedgerCalcFields(data::Dataset &d)
{
    headerFigures(d);
    d.fieldByName(QStringLiteral("S_PRICE_FREIGHT")).setValue(num(d, "S_TOTAL") + num(d, "S_FREIGHTTTL"));
    d.fieldByName(QStringLiteral("S_COST_FREIGHT")).setValue(num(d, "S_COSTTOTAL") + num(d, "S_FREIGHTTTL"));
}

// Return headers have no freight fields, so the shared figures are the whole calculation.
void TdmStockJournal::tblSupplierReturnCalcFields(data::Dataset &d)
{
    headerFigures(d);
}

// Passes the return header, so the tax flag comes from the return note and not from a stock
// document.
void TdmStockJournal::tblSupplierReturnDtlCalcFields(data::Dataset &d)
{
    lineFigures(d, *tblSupplierReturn);
}

// Finds or makes the header and line datasets of a table. An empty name means the stock documents
// and AP_SRF, in any case, the supplier returns; in both cases lineTable is not looked at. Other
// tables are made once and then reused.
TdmStockJournal::DocumentTables TdmStockJournal::documentTables(const QString &headerTable, const QString &lineTable)
{
    if (headerTable.isEmpty())
        return {tblMLedger, tmpPluLinkID};
    if (headerTable.compare(QLatin1String("AP_SRF"), Qt::CaseInsensitive) == 0)
        return {tblSupplierReturn, tblSupplierReturnDtl};
    // The upper-case form is the key, so two spellings of one table share a dataset pair. The line
    // table of the first call stays in force for later ones.
    const QString key = headerTable.toUpper();
    if (m_tables.contains(key))
        return m_tables.value(key);
    // Both names are kept in local variables because the calls below take bare pointers into them.
    const QByteArray headerName = "tbl" + key.toLatin1();
    const QByteArray lineName = headerName + "_Lines";
    DocumentTables made;
    made.headers = m_module.dataset(headerName.constData(), stkDb, {"Select ", "*", "From " + headerTable});
    made.lines = m_module.dataset(lineName.constData(), stkDb,
                                  {"Select ", "*", "From " + lineTable, "Where", "S_ID=:S_ID", "Order By", "S_SeqNo"});
    // Set up like the built-in line datasets: a value for S_ID first, then reading with the
    // master, then the link to the headers.
    made.lines->setParam(QStringLiteral("S_ID"), QString());
    made.lines->setDetailReadWithMaster(true);
    made.lines->setMasterSource(made.headers);
    // The portal's documents carry the fields of Stk_MLedger and Stk_SLedger:
    // the lines have the price figures, with the tax flag of their own header.
    addHeaderFields(made.headers, false);
    addLineFields(made.lines, true);
    // Replaces the callback addLineFields has just set, which would read the tax flag from
    // tblMLedger. The header pointer is captured by value because made is local to this call.
    made.lines->setOnCalcFields([headers = made.headers](data::Dataset &d) {
        lineFigures(d, *headers);
        priceFigures(d);
    });
    m_tables.insert(key, made);
    return made;
}

// Must run before headers() is used for detail queries or SQL, since it changes which datasets the
// journal works on.
void TdmStockJournal::chooseJournalTables(const QString &headerTable, const QString &lineTable)
{
    m_journal = documentTables(headerTable, lineTable);
}

// A name already known returns its dataset, and the statement and master passed with it are
// ignored. The filter uses this at OK, where it asks by name alone for the queries it made in its
// constructor.
data::Dataset *TdmStockJournal::detailQuery(const QString &name, const QStringList &sql, data::Dataset *master)
{
    if (data::Dataset *made = m_details.value(name))
        return made;
    data::Dataset *query = m_module.dataset(name.toLatin1().constData(), stkDb, sql);
    query->setParam(QStringLiteral("S_ID"), QString());
    query->setDetailReadWithMaster(true);
    query->setMasterSource(master);
    m_details.insert(name, query);
    return query;
}

namespace {

// The line fields tblLedgerSum sums under their own names, after S_ID and
// the count of item codes (S_COUNT).
const char *const summedLineFields[] = {"S_QTY", "S_QTY_PER_BOX", "S_CBM_PER_CARTON", "S_CARTONTOTAL", "S_CBMTOTAL"};

// tblLedgerSum's columns, typed as its statement returns them; the decimals
// of the sums those of the lines' fields (none before the lines are read).
QList<data::Column> ledgerSumColumns(const data::Dataset *lines)
{
    // Without lines, or without the field in them, the precision is 0.
    const auto precision = [lines](const char *name) {
        const data::Field *f = lines ? lines->findField(QLatin1String(name)) : nullptr;
        return f ? f->precision() : 0;
    };
    // S_ID and the count come first. sumLines relies on this order when it treats the columns from
    // position 2 on as the summed fields.
    QList<data::Column> columns = {{QStringLiteral("S_ID"), QMetaType::QString},
                                   {QStringLiteral("S_COUNT"), QMetaType::LongLong}};
    for (const char *name : summedLineFields)
        columns.append({QLatin1String(name), QMetaType::Double, 0, precision(name)});
    return columns;
}

}  // namespace

// Switches tblLedgerSum for good from its statement to rows set in memory; later calls do nothing.
void TdmStockJournal::takeSumsFromLines()
{
    if (m_sumsFromLines)
        return;
    m_sumsFromLines = true;
    // Closed and cut off from the master first, so that opening the headers no longer runs the
    // statement. The empty row set keeps the columns, so the ItemCount lookup still finds its
    // fields until sumLines fills them.
    tblLedgerSum->close();
    tblLedgerSum->setMasterSource(nullptr);
    tblLedgerSum->setRows({ledgerSumColumns(nullptr), {}});
}

// Fills tblLedgerSum from the lines of all listed documents. The headers must be open, and
// takeSumsFromLines must have run before, so that the dataset accepts rows without a master.
void TdmStockJournal::sumLines()
{
    data::Dataset &headers = *tblMLedger;
    data::Dataset &lines = *tmpPluLinkID;
    // Opened before the columns are worked out, because their decimals come from the line fields.
    lines.open();
    const QList<data::Column> columns = ledgerSumColumns(&lines);
    // Grouped by S_ID: the count of item codes, then the sums.
    std::vector<int> fields = {lines.fieldByName(QStringLiteral("S_ID")).index(),
                               lines.fieldByName(QStringLiteral("S_PLUCODE")).index()};
    // One entry per added-up value: the count first, then the summed fields. Entry i belongs to
    // fields[i + 1], as S_ID in front is the key and is not summed.
    QList<int> decimals = {-1};
    for (const char *name : summedLineFields)
        fields.push_back(lines.fieldByName(QLatin1String(name)).index());
    for (qsizetype i = 2; i < columns.size(); ++i)
        decimals.append(columns.at(i).precision);
    // The 1 says that the first value of a row is the key and the rest are added up.
    data::localsql::RowGroups groups(1, decimals);
    std::vector<QVariant> row(fields.size());
    // The lines of each header as the report reads them, every one of them:
    // the sums count the lines a client filter leaves out, as the statement did.
    const bool filtered = lines.isFiltered();
    lines.setFiltered(false);
    // Remembered because the loop moves the headers to the end, and the report should find them
    // where they stood.
    const int current = headers.recNo();
    // Moving the header changes which lines the detail dataset shows, so the record count is taken
    // anew for each document.
    for (headers.first(); !headers.eof(); headers.next()) {
        for (int i = 0, n = lines.recordCount(); i < n; ++i) {
            for (size_t f = 0; f < fields.size(); ++f)
                row[f] = lines.valueAtRecord(i, fields[f]);
            // The code is replaced by 1 or 0 and then summed, so three lines of which one has a
            // null code count as 2.
            row[1] = qlonglong(row[1].isNull() ? 0 : 1);  // Count(S_PluCode): the codes that are not null
            // A sum that does not fit stops the run with the document's number, rather than
            // letting a wrong total reach the report.
            if (!groups.add(row))
                data::raiseDatabaseError(QStringLiteral("The sums of the document %1's lines overflow.")
                                             .arg(row[0].toString()));
        }
    }
    // With no headers there is no record to go back to.
    if (current > 0)
        headers.setRecNo(current);
    // Put back before the report reads the lines, so the printed lines are again the filtered
    // ones.
    lines.setFiltered(filtered);
    // One row per document with lines, in the order of S_ID, as grouped by it.
    tblLedgerSum->setRowsFrom([&](data::localsql::RowSink &sink) {
        sink.begin(columns);
        // One buffer serves every row and is overwritten in the next pass.
        std::vector<QVariant> values(size_t(columns.size()));
        for (const int g : groups.ordered({})) {
            values[0] = groups.key(g, 0);
            // The sums are numbered without the key, so they lie one behind the columns: column 1,
            // S_COUNT, is sum 0 and column 2, S_QTY, is sum 1.
            for (int i = 1; i < columns.size(); ++i)
                values[size_t(i)] = groups.sum(g, i - 1);
            sink.row(values.data());
        }
    });
}

// Used for the stock document lines, whose tax flag is on tblMLedger. Both steps run because these
// lines have the price fields as well.
void TdmStockJournal::tmpPluLinkIDCalcFields(data::Dataset &d)
{
    lineFigures(d, *tblMLedger);
    priceFigures(d);
}

}  // namespace journals
