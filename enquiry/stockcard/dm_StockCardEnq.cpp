// Store figures, document lines, descriptions and price data of the stock card.

#include "enquiry/stockcard/dm_StockCardEnq.h"

#include "session/AppSettings.h"
#include "enquiry/movement/MoveFigures.h"
#include "framework/ItemTexts.h"
#include "enquiry/receive/dm_StockPurcEnq.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace enquiry {

namespace {

// Supplies the stock card's data: the current item's figures at one store, its document lines, its
// price levels and its supplier links. The constructor sets up the lists and the fields calculated
// or looked up from them; ChangeStore then puts the store and dates into the query texts and reads
// figures, headers and lines, in that order. tblStock holds the current item that the item's lists
// depend on, and m_store the store that billings are judged from. shownLines, storeBalance and
// currentItem copy the loaded data into plain values.
double value(const data::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); }
QString text(const data::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }

// An unknown kind shows its code.
QString mixMatchName(const QString &code)
{
    const QString name = framework::mixMatchText(code);
    return name.isEmpty() ? code : name;
}

}  // namespace

const EnquiryScreen &stockCardScreen()
{
    // Built once on first use and kept for the rest of the run, so the reference stays valid for
    // the base class, which receives it before the members of this class exist.
    static const EnquiryScreen screen = [] {
        EnquiryScreen s;
        s.name = QStringLiteral("StockCardEnq");
        s.caption = QStringLiteral("Stock Card Information Enquiry");
        s.dateRange = true;
        s.transitPanel = true;
        s.itemColumns = {"M_DESC",      "M_ODESC",    "M_COLOR",         "M_SIZE",    "M_BARCODE",  "M_ALU",
                         "M_STOCKPACK", "M_TYPE",     "M_UNITCOST",      "M_ORDERCOST", "M_ORDQTY", "M_NORMLEVEL",
                         "M_MINLEVEL",  "M_MAXLEVEL", "M_REMARK",        "M_CONTAINERDESC", "M_STOCKNO", "M_ORDERDATE"};
        s.searchColumns = {"M_BARCODE", "M_ALU", "M_DESC", "M_ODESC", "M_COLOR", "M_SIZE", "M_STOCKPACK",
                           "M_UNITCOST", "M_ORDERCOST", "M_TYPE"};
        return s;
    }();
    return screen;
}

TdmStockCardEnq::TdmStockCardEnq(QObject *parent) : TdmItemEnquiry(stockCardScreen(), parent)
{
    // The item key is read with the figures and lines so that the data layer
    // serves many items from one read.
    BaseMovementSql = QStringLiteral(
        "Select S_Store, S_PluLinkID, S_Balance, S_Commit_In, S_Commit_Out, S_AvgCost, S_LPDate, S_LCDate, S_LSDate, "
        "S_TRANSIT_IN, S_TRANSIT_OUT From Stk_Movement where (S_PluLinkID=:M_PluLinkID)");
    // No Where clause here, unlike the other two texts: cardHeaderSql adds it, while
    // cardMovementSql and cardLineSql continue an existing one with And.
    BaseHeaderSql = QStringLiteral(
        "Select S_ID, S_RefNo, S_Store_Key, S_Status, S_Sub_Document, S_Supplier, S_Customer From Stk_MLedger");
    BaseLineSql = QStringLiteral(
        "Select S_ID, S_PluLinkID, S_Store, S_Store_To, S_Document, S_Date, S_Qty, S_Cost, S_CostDisc, S_CostTotal, "
        "S_Price, S_Discount, S_Total, S_AvgCost, S_Reason, S_Foc, S_STATUS, S_REFNO, S_InvoiceNo, S_AcctCode, "
        "S_GST_AMT_O, S_GST_PCN_O, S_GST_TAX_O, S_GST_CODE_O, S_GST_TRANS_O, S_GST_TYPE_O, S_GST_AMT_I, S_GST_PCN_I, "
        "S_GST_TAX_I, S_GST_CODE_I, S_GST_TRANS_I, S_GST_PRICE, S_GST_COST, S_GST_TYPE_I, S_TRANSIT From Stk_SLedger "
        "Where (S_PluLinkID=:M_PluLinkID)");

    // The order brand, category, group, department is also that of levels 1 to 4 in
    // restrictCodeList.
    std::tie(tblBrand, tblCategory, tblGroup, tblDepartment) = m_module.itemCodeLists("tbl", appDatabase());
    qrySupplier = m_module.dataset("qrySupplier", appDatabase(), {"Select M_Code, M_Desc, M_ODesc From Mas_Supplier"});
    qryCustomer = m_module.dataset("qryCustomer", appDatabase(), {"Select M_Code, M_Desc, M_ODesc From Mas_Customer"});
    qryPriceLevel = m_module.dataset("qryPriceLevel", appDatabase(), {"Select * From Mas_PriceLevel"});
    for (data::Dataset *d : {tblBrand, tblCategory, tblGroup, tblDepartment, qrySupplier, qryCustomer, qryPriceLevel}) {
        d->setOpenOnDemand(true);
        d->open();
    }
    // A row reads: new field, key field here, list, key field there, field shown. BrandDesc thus
    // takes M_BRAND, finds it in M_CODE of tblBrand and shows M_DESC.
    session::DataModule::addLookups(tblStock, {{"BrandDesc", "M_BRAND", tblBrand, "M_CODE", "M_DESC"},
                                           {"CategoryDesc", "M_CATEGORY", tblCategory, "M_CODE", "M_DESC"},
                                           {"GroupDesc", "M_GROUP", tblGroup, "M_CODE", "M_DESC"},
                                           {"DepartmentDesc", "M_DEPARTMENT", tblDepartment, "M_CODE", "M_DESC"}});

    tblMovement = itemDetail("tblMovement", {BaseMovementSql});
    for (const char *f : {"SuggOrd", "S_BALANCE_REAL", "S_BALANCE_WH"})
        tblMovement->addCalculatedField(QLatin1String(f), QMetaType::Double);
    // The order levels come from the item table and not from the figures being calculated, so the
    // suggested order is right only while tblStock stands on the item those figures belong to.
    tblMovement->setOnCalcFields([this](data::Dataset &m) {
        const data::Dataset &item = *tblStock;
        const ItemLevels levels{text(item, "M_TYPE"), value(item, "M_ORDQTY"), value(item, "M_NORMLEVEL"),
                                value(item, "M_MAXLEVEL")};
        const double balance = value(m, "S_BALANCE"), in = value(m, "S_TRANSIT_IN"), out = value(m, "S_TRANSIT_OUT");
        m.fieldByName(QStringLiteral("SuggOrd"))
            .setValue(suggestedOrder(levels, balance, value(m, "S_COMMIT_IN"), value(m, "S_COMMIT_OUT")));
        m.fieldByName(QStringLiteral("S_BALANCE_REAL")).setValue(estimatedBalance(balance, in, out));
        m.fieldByName(QStringLiteral("S_BALANCE_WH")).setValue(warehouseBalance(balance, out));
    });

    // Created before the lines because their lookups below point to it: supplier, customer and
    // sub-document stand in the header and reach a line through S_ID. SuppDesc goes one step
    // further: S_ID finds the header's supplier code, and that code finds the name in qrySupplier.
    tblMLedger = m_module.dataset("tblMLedger", stkDatabase(), {BaseHeaderSql});
    tblSLedger = itemDetail("tblSLedger", {BaseLineSql});
    // The pack comes from the item table, which holds the current item.
    session::DataModule::addLookups(tblSLedger, {{"Supplier", "S_ID", tblMLedger, "S_ID", "S_SUPPLIER"},
                                             {"Customer", "S_ID", tblMLedger, "S_ID", "S_CUSTOMER"},
                                             {"ProcessAt", "S_ID", tblMLedger, "S_ID", "S_STORE_KEY"},
                                             {"RefNo", "S_ID", tblMLedger, "S_ID", "S_REFNO"},
                                             {"Status", "S_ID", tblMLedger, "S_ID", "S_STATUS"},
                                             {"SubDocument", "S_ID", tblMLedger, "S_ID", "S_SUB_DOCUMENT"},
                                             {"StockPack", "S_PLULINKID", tblStock, "M_PLULINKID", "M_STOCKPACK"},
                                             {"StoreTo", "S_STORE_TO", tblStore, "M_CODE", "M_DESC"},
                                             {"SuppDesc", "Supplier", qrySupplier, "M_CODE", "M_DESC"},
                                             {"CustDesc", "Customer", qryCustomer, "M_CODE", "M_DESC"}});
    tblSLedger->addCalculatedField(QStringLiteral("BillMarking"), QMetaType::QString, 20);
    tblSLedger->addCalculatedField(QStringLiteral("DocumentName"), QMetaType::QString, 20);
    tblSLedger->addCalculatedField(QStringLiteral("StatusName"), QMetaType::QString, 5);
    tblSLedger->setOnCalcFields([this](data::Dataset &l) {
        const QString document = text(l, "S_DOCUMENT");
        // The same billing is inbound on one store's card and outbound on the other's, which is
        // why m_store enters here. It is read when the fields are calculated, not when this
        // function is set.
        l.fieldByName(QStringLiteral("BillMarking"))
            .setValue(billingMark(document, text(l, "S_STORE_TO"), m_store, text(l, "S_ACCTCODE")));
        l.fieldByName(QStringLiteral("DocumentName")).setValue(documentName(document));
        l.fieldByName(QStringLiteral("StatusName")).setValue(statusName(text(l, "S_STATUS")));
    });

    // Only prepared here: the price window opens the list and closes it again. The item that
    // tblStock stands on supplies :M_PluLinkID.
    qryPrice = m_module.dataset("qryPrice", appDatabase(),
                                {"Select M_LEVEL, M_PRICE, M_DATEFROM, M_DATETO, M_TIMEFROM, M_TIMETO, M_DISCPRICE, "
                                 "M_DATEACTIVE, M_TIMEACTIVE, M_QTY, M_OFQTY, M_PROFIT, M_MARKUP, M_MARKDOWN, "
                                 "M_DISCPERC, M_DISCAMT, M_MIX_MATCH From Mas_Stock_Price Where M_PluLinkID=:M_PluLinkID"});
    qryPrice->setMasterSource(tblStock);
    session::DataModule::addLookups(qryPrice, {{"PriceDesc", "M_LEVEL", qryPriceLevel, "M_CODE", "M_DESC"}});
    qryPrice->addCalculatedField(QStringLiteral("TotalCost"), QMetaType::Double);
    qryPrice->addCalculatedField(QStringLiteral("MixMatch"), QMetaType::QString, 20);
    qryPrice->setOnCalcFields([this](data::Dataset &p) {
        // The unit cost belongs to the item and the quantity to the price level, so the total
        // draws on two tables.
        p.fieldByName(QStringLiteral("TotalCost")).setValue(costValue(value(*tblStock, "M_UNITCOST"), value(p, "M_QTY")));
        p.fieldByName(QStringLiteral("MixMatch")).setValue(mixMatchName(text(p, "M_MIX_MATCH")));
    });
    qryStockSupp = m_module.dataset("qryStockSupp", appDatabase(),
                                    {"Select M_PluLinkID, M_Supplier From Mas_Stock_Supp Where M_PluLinkID=:M_PluLinkID"});
    qryStockSupp->setMasterSource(tblStock);
    session::DataModule::addLookups(qryStockSupp, {{"Description", "M_SUPPLIER", qrySupplier, "M_CODE", "M_DESC"},
                                               {"OtherDescription", "M_SUPPLIER", qrySupplier, "M_CODE", "M_ODESC"}});
}

// Each query is closed before its text changes and opened afterwards. The headers are read before
// the lines, so that the lookups for supplier, customer and status find the new store's documents
// and not those of the previous one.
void TdmStockCardEnq::ChangeStore(const QString &store, const QDate &from, const QDate &to, bool sortByDate,
                                  bool portal)
{
    // Set first, because the billing mark of the lines is worked out from it.
    m_store = store;
    tblMovement->close();
    tblMovement->setSql(cardMovementSql(BaseMovementSql, store));
    tblMovement->open();
    tblMLedger->close();
    tblMLedger->setSql(cardHeaderSql(BaseHeaderSql, store, from, to));
    tblMLedger->open();
    tblSLedger->close();
    // With portal lines the sort choice has no effect, as the joined text carries no Order By.
    tblSLedger->setSql(portal ? cardPortalLineSql(BaseLineSql, store, from, to)
                              : cardLineSql(BaseLineSql, store, from, to, sortByDate));
    tblSLedger->open();
    setPictures();
}

// Reads only the lines again, for the store kept in m_store and from the ledger alone. Figures and
// headers stay as they were last read.
void TdmStockCardEnq::reopenLines(const QDate &from, const QDate &to, bool sortByDate)
{
    tblSLedger->close();
    tblSLedger->setSql(cardLineSql(BaseLineSql, m_store, from, to, sortByDate));
    tblSLedger->open();
    setPictures();
}

void TdmStockCardEnq::restrictCodeList(int level, const QString &sql)
{
    data::Dataset *lists[] = {tblBrand, tblCategory, tblGroup, tblDepartment};
    // Level 1 is the brand, at index 0, and level 4 the department; any other level changes
    // nothing.
    if (level < 1 || level > 4)
        return;
    data::Dataset *list = lists[level - 1];
    list->close();
    list->setSql(sql);  // the access filter's text, already in code order
    list->open();
}

std::vector<CardLine> TdmStockCardEnq::shownLines() const
{
    std::vector<CardLine> lines;
    const data::Dataset &l = *tblSLedger;
    if (!l.isOpen())
        return lines;
    // Read in place: walking the lines would move the grid and the details panel with every line.
    const auto column = [&](const char *name) { return l.fieldByName(QLatin1String(name)).index(); };
    // Positions are looked up once, before the loop, rather than by name for each line. The status
    // is the raw code and not StatusName, since the card's rules compare it with "P".
    const int date = column("S_DATE"), store = column("S_STORE"), refNo = column("S_REFNO"), doc = column("S_DOCUMENT"),
              bill = column("BillMarking"), status = column("S_STATUS"), qty = column("S_QTY"), foc = column("S_FOC"),
              to = column("S_STORE_TO"), supp = column("Supplier"), cust = column("Customer"),
              inv = column("S_INVOICENO"), acct = column("S_ACCTCODE");
    const int count = l.recordCount();
    lines.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        const auto text = [&](int field) { return l.valueAtRecord(r, field).toString(); };
        // The values must follow the member order of CardLine; most are texts, so two swapped ones
        // would still compile. A null value becomes an empty text, 0 or an invalid date, and
        // broughtForward leaves such a date out.
        lines.push_back({l.valueAtRecord(r, date).toDate(), text(store), text(refNo), text(doc), text(bill),
                         text(status), l.valueAtRecord(r, qty).toDouble(), l.valueAtRecord(r, foc).toDouble(),
                         text(to), text(supp), text(cust), text(inv), text(acct)});
    }
    return lines;
}

double TdmStockCardEnq::storeBalance() const
{
    // 0 stands for figures not yet read and for no row at the store, so a caller cannot tell
    // either from a true balance of 0.
    return tblMovement->isOpen() && !tblMovement->isEmpty() ? value(*tblMovement, "S_BALANCE") : 0;
}

CardItem TdmStockCardEnq::currentItem() const
{
    // Without an item all four texts are empty, and the CSV still gets its item line.
    if (tblStock->isEmpty())
        return {};
    return {text(*tblStock, "M_PLUCODE"), text(*tblStock, "M_DESC"), text(*tblStock, "M_COLOR"),
            text(*tblStock, "M_SIZE")};
}

// Run after a list is opened, by ChangeStore and reopenLines here and by the price window. It goes
// through the card's lists in one pass, so a field may get the same format many times.
void TdmStockCardEnq::setPictures()
{
    const session::NumberPictures &p = session::appSettings().Pictures;
    setPicture(tblSLedger, {"S_QTY"}, p.QtyPicture);
    setPicture(tblSLedger, {"S_COST", "S_COSTDISC", "S_COSTTOTAL", "S_AVGCOST"}, p.CosPicture);
    setPicture(tblSLedger, {"S_PRICE", "S_DISCOUNT", "S_TOTAL"}, p.AmtPicture);
    // Tax figures keep two decimals whatever number pictures the settings hold.
    setPicture(tblSLedger, {"S_GST_AMT_O", "S_GST_PCN_O", "S_GST_TAX_O", "S_GST_AMT_I", "S_GST_PCN_I", "S_GST_TAX_I",
                            "S_GST_PRICE", "S_GST_COST"},
               QStringLiteral("#0.00"));
    setPicture(tblMovement, {"S_BALANCE", "S_COMMIT_IN", "S_COMMIT_OUT", "SuggOrd", "S_TRANSIT_IN", "S_TRANSIT_OUT",
                             "S_BALANCE_REAL", "S_BALANCE_WH"},
               p.QtyPicture);
    setPicture(tblMovement, {"S_AVGCOST"}, p.CosPicture);
    setPicture(tblStock, {"M_ORDQTY", "M_NORMLEVEL", "M_MINLEVEL", "M_MAXLEVEL"}, p.QtyPicture);
    setPicture(tblStock, {"M_UNITCOST", "M_ORDERCOST"}, p.CosPicture);
    setPicture(qryPrice, {"M_QTY", "M_OFQTY"}, p.QtyPicture);
    setPicture(qryPrice, {"TotalCost", "M_PROFIT"}, p.CosPicture);
    setPicture(qryPrice, {"M_PRICE", "M_DISCAMT", "M_DISCPRICE"}, p.AmtPicture);
    setPicture(qryPrice, {"M_MARKUP", "M_MARKDOWN", "M_DISCPERC"}, p.RatPicture);
    // Neither list has all of these fields: S_DATE is in the lines, the other three are in the
    // figures. findField gives null for a missing one, which is then skipped.
    for (data::Dataset *d : {tblSLedger, tblMovement})
        for (const char *f : {"S_DATE", "S_LPDATE", "S_LCDATE", "S_LSDATE"})
            if (data::Field *field = d->findField(QLatin1String(f)))
                field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace enquiry
