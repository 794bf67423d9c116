// Receiving lines and store figures of the current item for the receive-history enquiry.

#include "enquiry/receive/dm_StockPurcEnq.h"

#include "session/AppSettings.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

namespace enquiry {

namespace {

// Builds the store-bound queries of the receive-history enquiry and runs them for the current
// item. The constructor keeps base texts that stop where a condition can be added, and links the
// datasets by lookups. ChangeStore joins each base, adds store and dates through the SQL functions
// below, and reopens the datasets. The item is not among the added conditions: the movement and
// line queries carry it as the parameter M_PluLinkID. Lines take reference, status and supplier
// from the header rows by S_ID, so headers and lines have to be opened for the same store and
// dates.
QString dateRange(const QDate &from, const QDate &to)
{
    // Both ends belong to the range. The text starts with "and", so it can only follow a Where
    // that already has a condition; with from later than to, no row matches.
    return QStringLiteral(" and (S_Date >= ") + data::sqlDate(from) + QStringLiteral(") and (S_Date <= ") +
           data::sqlDate(to) + u')';
}

}  // namespace

const EnquiryScreen &stockPurcScreen()
{
    // Built on the first call and then shared, so the reference stays valid for the data module
    // and the window, which both pass it to their base class.
    static const EnquiryScreen screen = [] {
        EnquiryScreen s;
        s.name = QStringLiteral("StockPurcEnq");
        s.caption = QStringLiteral("Stock Receive History Enquiry");
        s.dateRange = true;
        s.itemColumns = {"M_DESC", "M_ODESC", "M_COLOR", "M_SIZE", "M_BARCODE", "M_ALU", "M_STOCKPACK", "M_UNITCOST",
                         "M_ORDERCOST", "M_ORDQTY", "M_NORMLEVEL", "M_MINLEVEL", "M_MAXLEVEL"};
        s.searchColumns = {"M_BARCODE", "M_ALU", "M_DESC", "M_ODESC", "M_COLOR", "M_SIZE", "M_UNITCOST",
                           "M_ORDERCOST", "M_ORDQTY", "M_NORMLEVEL", "M_MINLEVEL", "M_MAXLEVEL", "M_STOCKPACK"};
        return s;
    }();
    return screen;
}

QString receiveMovementSql(const QString &base, const QString &store)
{
    // The base already ends in a Where condition, so the store is joined with "and": for store 01
    // the text ends in (S_PluLinkID=:M_PluLinkID) and (S_Store = '01').
    return base + QStringLiteral(" and (S_Store = ") + data::quotedStr(store) + u')';
}

QString receiveHeaderSql(const QString &base, const QString &store, const QDate &from, const QDate &to)
{
    // This base has no Where, so it is added here. No item is named: the result holds the
    // receiving headers of the store in the range, whatever their items, and the lines pick theirs
    // by S_ID. The store column is S_Store_From here, S_Store in the lines.
    return base + QStringLiteral(" Where (S_Store_From = ") + data::quotedStr(store) +
           QStringLiteral(") and (S_Document = 'R')") + dateRange(from, to);
}

QString receiveLineSql(const QString &base, const QString &store, const QDate &from, const QDate &to)
{
    // Item, store and document are the same in each row of the result, so the order that shows is
    // by date.
    return base + QStringLiteral(" and (S_Store = ") + data::quotedStr(store) + QStringLiteral(") and (S_Document = 'R')") +
           dateRange(from, to) + QStringLiteral(" Order By S_PluLinkID, S_Store, S_Document, S_Date");
}

QString statusName(const QString &code)
{
    // The match is exact, without trimming or case folding: "P" gives "Post", while "p" or "P "
    // comes back as stored.
    if (code == u"H")
        return QStringLiteral("Hold");
    if (code == u"P")
        return QStringLiteral("Post");
    if (code == u"T")
        return QStringLiteral("Trash");
    return code;
}

TdmStockPurcEnq::TdmStockPurcEnq(QObject *parent) : TdmItemEnquiry(stockPurcScreen(), parent)
{
    BaseMovementSql = {"Select S_Store, S_PluLinkID, S_Balance, S_Commit_In, S_Commit_Out, S_AvgCost, S_LPDate, S_LPCost, S_LSDate,",
                       "S_LCDate From Stk_Movement where (S_PluLinkID=:M_PluLinkID)"};
    BaseHeaderSql = {"Select S_ID, S_RefNo, S_Store_Key, S_Status, S_Supplier, S_Document From Stk_MLedger"};
    BaseLineSql = {"Select S_ID, S_PluLinkID, S_Document, S_Date, S_Qty, S_Cost, S_CostDisc, S_CostTotal, S_FOC,",
                   "S_GST_AMT_I, S_GST_PCN_I, S_GST_TAX_I, S_GST_CODE_I, S_GST_TRANS_I, S_GST_COST, S_GST_TYPE_I",
                   "From Stk_SLedger Where (S_PluLinkID=:M_PluLinkID)"};
    tblSupplier = m_module.dataset("tblSupplier", appDatabase(), {"Select M_Code, M_Desc From Mas_Supplier"});
    tblSupplier->setOpenOnDemand(true);
    tblSupplier->open();
    tblMovement = itemDetail("tblMovement", BaseMovementSql);
    // Made with dataset() rather than itemDetail(), as the header text has no item parameter.
    tblMLedger = m_module.dataset("tblMLedger", stkDatabase(), BaseHeaderSql);
    tblSLedger = itemDetail("tblSLedger", BaseLineSql);

    // The supplier name takes two steps: a line finds its header by S_ID and reads SuppDesc, which
    // is itself a lookup from S_SUPPLIER into tblSupplier. SuppDesc must therefore exist on the
    // headers before the lines refer to it.
    session::DataModule::addLookups(tblMLedger, {{"SuppDesc", "S_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
    // The unit of measure comes from the item table, which holds the current item.
    session::DataModule::addLookups(tblSLedger, {{"ProcessAt", "S_ID", tblMLedger, "S_ID", "S_STORE_KEY"},
                                             {"RefNo", "S_ID", tblMLedger, "S_ID", "S_REFNO"},
                                             {"StatusCode", "S_ID", tblMLedger, "S_ID", "S_STATUS"},
                                             {"Supplier", "S_ID", tblMLedger, "S_ID", "SuppDesc"},
                                             {"StockPack", "S_PLULINKID", tblStock, "M_PLULINKID", "M_STOCKPACK"}});
    // Five characters hold the longest name, "Trash"; a longer name in statusName needs a wider
    // field.
    tblSLedger->addCalculatedField(QStringLiteral("Status"), QMetaType::QString, 5);
    tblSLedger->setOnCalcFields([](data::Dataset &d) {
        d.fieldByName(QStringLiteral("Status")).setValue(statusName(d.fieldByName(QStringLiteral("StatusCode")).asString()));
    });
}

void TdmStockPurcEnq::ChangeStore(const QString &store, const QDate &from, const QDate &to)
{
    // Each text is rebuilt from its base, so conditions of an earlier store or range do not pile
    // up. The dataset is closed before its text is replaced.
    tblMovement->close();
    tblMovement->setSql(receiveMovementSql(BaseMovementSql.join(u' '), store));
    tblMovement->open();
    tblMLedger->close();
    tblMLedger->setSql(receiveHeaderSql(BaseHeaderSql.join(u' '), store, from, to));
    // Headers are reopened before the lines, whose lookups would otherwise read the previous
    // store's headers.
    tblMLedger->open();
    tblSLedger->close();
    tblSLedger->setSql(receiveLineSql(BaseLineSql.join(u' '), store, from, to));
    tblSLedger->open();
    // Runs after the reopening, so that the display formats are set on the fields of the new
    // results.
    DataModuleCreate();
}

void TdmStockPurcEnq::DataModuleCreate()
{
    const session::NumberPictures &p = session::appSettings().Pictures;
    setPicture(tblSLedger, {"S_QTY"}, p.QtyPicture);
    setPicture(tblSLedger, {"S_COST", "S_COSTDISC", "S_COSTTOTAL"}, p.CosPicture);
    // The tax amounts keep two decimals whatever pictures are set for quantities and costs.
    setPicture(tblSLedger, {"S_GST_TAX_I", "S_GST_COST"}, QStringLiteral("#0.00"));
    setPicture(tblStock, {"M_ORDQTY", "M_NORMLEVEL", "M_MINLEVEL", "M_MAXLEVEL"}, p.QtyPicture);
    setPicture(tblStock, {"M_UNITCOST", "M_ORDERCOST"}, p.CosPicture);
    setPicture(tblMovement, {"S_BALANCE", "S_COMMIT_IN", "S_COMMIT_OUT"}, p.QtyPicture);
    setPicture(tblMovement, {"S_AVGCOST", "S_LPCOST"}, p.CosPicture);
    // A column that the query does not deliver is passed over, so the format lists may name more
    // than the dataset has.
    for (const char *f : {"S_DATE"})
        if (data::Field *field = tblSLedger->findField(QLatin1String(f)))
            field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    for (const char *f : {"S_LPDATE", "S_LCDATE", "S_LSDATE"})
        if (data::Field *field = tblMovement->findField(QLatin1String(f)))
            field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace enquiry
