// Supplier restriction, gross figure and query texts of the supplier history enquiries.

#include "enquiry/supplier/SupplierTexts.h"

#include "platform/data/SqlText.h"

namespace enquiry::supplier {

namespace {

// Puts together the SQL and filter texts of the supplier enquiries; nothing is run here. The
// constants hold the select parts with named parameters such as :M_Code left for the caller to
// bind, and the functions append date range and order. Dates and codes that are written into a
// text go through sqlDate and quotedStr.
QString between(const char *column, const QDate &from, const QDate &to)
{
    const QString c = QLatin1String(column);
    // Both ends belong to the range. The text starts with a space so it can follow a closing
    // bracket directly; callers whose text ends in a line break cut it off with mid(1).
    return QStringLiteral(" and (%1 >= %2) and (%1 <= %3)").arg(c, data::sqlDate(from), data::sqlDate(to));
}

}  // namespace

// An empty result means no restriction. A supplier login with code S01 gets M_Code = 'S01'.
QString supplierFilter(const session::CurrentUser &user)
{
    return user.isSupplierLogin() ? QStringLiteral("M_Code = ") + data::quotedStr(user.UserCode) : QString();
}

// Amounts of 100, 0, 20 and 0 give 120. If the four add up to exactly 0, including by cancelling
// out, the net total is returned instead.
double grossTotal(double standard, double exempt, double zero, double other, double netTotal)
{
    const double sum = standard + exempt + zero + other;
    return sum == 0 ? netTotal : sum;
}

// The brackets around the three document letters matter: the date conditions are added with "and",
// which would otherwise bind to the last letter alone.
const char *const PurchaseDocumentSql =
    "Select S_ID, S_Date, S_RefNo, S_Store_From, S_Store_Key, S_Status, S_Document, S_CostDisc, S_CostTotal,\r\n"
    "S_CostTtlDisc, S_CostNetTtl, S_Qty, S_GST_AMT_S_I, S_GST_TAX_S_I, S_GST_AMT_Z_I, S_GST_TAX_Z_I,\r\n"
    "S_GST_AMT_E_I, S_GST_TAX_E_I, S_GST_AMT_O_I, S_GST_TAX_O_I, S_INVOICENO, S_ACCTCODE From Stk_MLedger\r\n"
    "Where (S_Supplier=:M_Code) and (S_Document = 'R' or S_Document = 'E' or S_Document = 'P')\r\n";

const char *const PurchaseLineSql =
    "Select S_ID, S_PluLinkID, S_PluCode, S_Document, S_Date, S_Qty, S_Cost, S_CostDisc, S_CostTotal,S_SeqNo,\r\n"
    "S_Foc, S_GST_AMT_O, S_GST_PCN_O, S_GST_TAX_O, S_GST_CODE_O, S_GST_TRANS_O, S_GST_TYPE_O, S_GST_AMT_I,\r\n"
    "S_GST_PCN_I, S_GST_TAX_I, S_GST_CODE_I, S_GST_TRANS_I, S_GST_PRICE, S_GST_COST, S_GST_TYPE_I\r\n"
    "From Stk_SLedger Where (S_ID=:S_ID)\r\n";

const char *const LatestPurchaseSql =
    "Select S_PluCode, S_LPCost, S_LPDate, S_RefNo, S_Store, S_PluLinkID, S_Qty From Stk_Stock_Supp\r\n"
    "Where (S_Supplier=:M_Code)\r\n";

QString purchaseDocumentSql(const QDate &from, const QDate &to)
{
    return QLatin1String(PurchaseDocumentSql) + between("S_Date", from, to).mid(1) +
           QStringLiteral(" Order By S_Supplier,S_Date,S_Document,S_RefNo");
}

// The constant ends in a line break, so the order clause needs no leading space.
QString purchaseLineSql() { return QLatin1String(PurchaseLineSql) + QStringLiteral("Order By S_ID,S_SeqNo"); }

// The range applies to S_LPDate, the purchase date in Stk_Stock_Supp, not to a document date.
QString latestPurchaseSql(const QDate &from, const QDate &to)
{
    return QLatin1String(LatestPurchaseSql) + between("S_LPDate", from, to).mid(1) +
           QStringLiteral(" Order By S_Supplier,S_LPDate,S_PluLinkID");
}

// Reads the item's lines of any document; the limit to 'E' comes from returnLineFilter.
const char *const ReturnLineSql =
    "Select S_ID, S_PluLinkID, S_Store, S_Store_To, S_Document, S_Date, S_Qty, S_Cost, S_CostDisc, S_CostTotal,\r\n"
    "S_Price, S_Discount, S_Total, S_AvgCost, S_Reason, S_Foc, S_Supplier, S_GST_AMT_O, S_GST_PCN_O, S_GST_TAX_O,\r\n"
    "S_GST_CODE_O, S_GST_TRANS_O, S_GST_TYPE_O, S_GST_AMT_I, S_GST_PCN_I, S_GST_TAX_I, S_GST_CODE_I,\r\n"
    "S_GST_TRANS_I, S_GST_PRICE, S_GST_COST, S_GST_TYPE_I From Stk_SLedger Where (S_PluLinkID=:M_PluLinkID)";

QString returnLineSql(const QDate &from, const QDate &to)
{
    return QLatin1String(ReturnLineSql) + between("S_Date", from, to) +
           QStringLiteral(" Order By S_PluLinkID, S_Store, S_Date, S_Document");
}

// Limited by document and date but not by supplier or item, so it covers more headers than one
// item's lines need.
QString returnHeaderSql(const QDate &from, const QDate &to)
{
    return QStringLiteral("Select S_ID, S_RefNo, S_Store_Key, S_Status, S_Sub_Document, S_Supplier, S_Customer "
                          "From Stk_MLedger Where (S_Document = 'E')") +
           between("S_Date", from, to);
}

// The flags decide, not the values. Store 01 without a supplier gives S_DOCUMENT='E' AND
// S_Store='01'.
QString returnLineFilter(bool byStore, const QString &store, bool bySupplier, const QString &supplier)
{
    QString filter = QStringLiteral("S_DOCUMENT=") + data::quotedStr(QStringLiteral("E"));
    if (byStore)
        filter += QStringLiteral(" AND S_Store=") + data::quotedStr(store);
    if (bySupplier)
        filter += QStringLiteral(" AND S_Supplier=") + data::quotedStr(supplier);
    return filter;
}

}  // namespace enquiry::supplier
