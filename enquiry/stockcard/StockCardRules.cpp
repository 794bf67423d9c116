// Query texts, document rules, figures and the CSV text of the stock card.

#include "enquiry/stockcard/StockCardRules.h"

#include "platform/core/CsvText.h"
#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/data/SqlText.h"

#include <QHash>
#include <cmath>

namespace enquiry {

namespace {

// Turns a store, a date range and an item's ledger lines into the stock card's query texts,
// figures and CSV export, working from the arguments alone. The ledger line queries share one
// store-and-date condition; it begins with " and", so the text before it must already hold a Where
// clause. Once lines are read, stockEffect tells what each did to the stock and broughtForward
// takes these effects off the balance. stockCardCsv writes that figure above the lines, whose
// signs come from signedLedgerQty instead.
QString lineCondition(const QString &store, const QDate &from, const QDate &to)
{
    const QString s = data::quotedStr(store);
    return QStringLiteral(" and (S_Store = ") + s + QStringLiteral(" or S_Store_To = ") + s +
           QStringLiteral(") and (S_Date >= ") + data::sqlDate(from) + QStringLiteral(") and (S_Date <= ") +
           data::sqlDate(to) + u')';
}

// Transfers and billings count for the store they came into.
bool intoStore(const CardLine &line, const QString &store) { return line.storeTo == store; }

QString number(double value) { return platform::formatFloat(QStringLiteral("#0.00"), value); }

}  // namespace

// The columns must stay in the order of the ledger text this is joined to, since a union matches
// them by position and not by name. The text ends inside its Where clause so that further
// conditions can follow.
QString portalLineSql(const char *table)
{
    return QStringLiteral("Select S_ID, S_PluLinkID,S_Store, S_Store_To, S_Document, S_Date, S_Qty,S_Cost, S_CostDisc, "
                          "S_CostTotal,S_Price, S_Discount, S_Total, S_AvgCost, S_Reason, S_Foc,S_STATUS, S_REFNO, "
                          "S_InvoiceNo, 'ERP' S_AcctCode,S_GST_AMT_O,S_GST_PCN_O,S_GST_TAX_O,S_GST_CODE_O,"
                          "S_GST_TRANS_O,S_GST_TYPE_O,S_GST_AMT_I,S_GST_PCN_I,S_GST_TAX_I,S_GST_CODE_I,S_GST_TRANS_I,"
                          "S_GST_PRICE,S_GST_COST,S_GST_TYPE_I,S_TRANSIT From ") +
           QLatin1String(table) + QStringLiteral(" Where (S_PluLinkID=:M_PluLinkID) ");
}

QString cardMovementSql(const QString &base, const QString &store)
{
    return base + QStringLiteral(" and (S_Store = ") + data::quotedStr(store) + u')';
}

// Unlike the line queries, base must come without a Where clause, as it is added here. The
// brackets around the two store tests matter: And binds tighter than Or, so without them a
// document sent from the store would match whatever its date.
QString cardHeaderSql(const QString &base, const QString &store, const QDate &from, const QDate &to)
{
    const QString s = data::quotedStr(store);
    return base + QStringLiteral(" Where (S_Store_From = ") + s + QStringLiteral(" or S_Store_To = ") + s +
           QStringLiteral(") and (S_Date >= ") + data::sqlDate(from) + QStringLiteral(") and (S_Date <= ") +
           data::sqlDate(to) + u')';
}

QString cardLineSql(const QString &base, const QString &store, const QDate &from, const QDate &to, bool sortByDate)
{
    return base + lineCondition(store, from, to) +
           (sortByDate ? QStringLiteral(" Order By S_Date, S_PluLinkID, S_Store, S_Store_To, S_Document")
                       : QStringLiteral(" Order By S_PluLinkID, S_Store, S_Store_To, S_Date, S_Document"));
}

QString cardPortalLineSql(const QString &base, const QString &store, const QDate &from, const QDate &to)
{
    const QString condition = lineCondition(store, from, to);
    // Each of the three selects needs its own copy of the condition, because a Where clause covers
    // only its own select. Union ALL keeps lines that happen to be equal; a plain Union would
    // merge them and lose quantity.
    return base + condition + QStringLiteral("\r\nUnion ALL\r\n") + portalLineSql("AP_SRC_DETAIL") + condition +
           QStringLiteral("\r\nUnion ALL\r\n") + portalLineSql("STK_ADJ_DETAIL") + condition;
}

QStringList documentNames()
{
    // The names run parallel to DocumentCodes, so a code added there needs its name at the same
    // position here.
    static const QStringList names = {"Quotation", "Sales Order",   "Delivery Order", "Purchase Order", "Receiving",       "Adjustment",
            "Return Outwards", "Transfer Out", "Stock Take",     "Production",     "Internal Billing"};
    return names;
}

QString documentName(const QString &code)
{
    // Only a single character is looked up: indexOf would find an empty text and "QS" at 0 and
    // name both Quotation. "R" is found at 4, hence Receiving.
    const int i = code.size() == 1 ? QString::fromLatin1(DocumentCodes).indexOf(code) : -1;
    return i < 0 ? QStringLiteral("Error") : documentNames().at(i);
}

QString documentFilterText(int comboIndex)
{
    const QString codes = QString::fromLatin1(DocumentCodes);
    const int i = comboIndex >= 0 && comboIndex < codes.size() ? comboIndex : 0;
    return QStringLiteral("S_DOCUMENT=") + data::quotedStr(codes.at(i));
}

LineDetails lineDetails(const QString &document, const QString &subDocument)
{
    LineDetails d;
    if (document == u"Q" || document == u"S" || document == u"D") {
        d.panel = DetailPanel::QuoSalDel;
    } else if (document == u"P" || document == u"R" || document == u"E") {
        d.panel = DetailPanel::PurRec;
        d.discountCaption = document == u"E" ? QStringLiteral("Depreciate") : QStringLiteral("Discount");
    } else if (document == u"O") {
        d.panel = DetailPanel::Trf;
    } else if (document == u"A") {
        d.panel = DetailPanel::Adj;
        d.averageCostShown = subDocument == u"AC";
    }
    return d;
}

QString billingMark(const QString &document, const QString &storeTo, const QString &store, const QString &acctCode)
{
    // Tested before the document, so that a portal line keeps its mark even if it is a billing.
    if (acctCode == u"ERP")
        return QStringLiteral("ERP_portal");
    if (document == u"B")
        return storeTo == store ? QStringLiteral("(+)Inbound") : QStringLiteral("(-)Outbound");
    return {};
}

double suggestedOrder(const ItemLevels &item, double balance, double commitIn, double commitOut)
{
    if (item.type == u"SI" || item.type == u"HM")
        return 0;
    const long double available = (long double)balance + commitIn - commitOut;
    if (available > item.orderLevel || item.normalLevel == 0)
        return 0;
    // With a maximum of 100, a balance of 10, 5 coming in, 15 going out and steps of 12, need is
    // 100; 100 / 12 truncates to 8 steps, so 96 is suggested. The zero test above protects this
    // division.
    const long double need = (long double)item.maxLevel - balance - commitIn + commitOut;
    return double(std::trunc(need / item.normalLevel) * item.normalLevel);
}

StockEffect stockEffect(const CardLine &line, const QString &store)
{
    if (line.status != u"P")
        return {};
    const QString &d = line.document;
    if (d == u"B" || d == u"O")
        return {intoStore(line, store) ? line.qty : -line.qty, 0};
    if (d == u"R" || d == u"A")
        return {line.qty, line.foc};
    if (d == u"D" || d == u"E")
        return {-line.qty, 0};
    return {};
}

// Differs from stockEffect by ignoring status and free quantity: a delivery of 3 that is not
// posted is -3 here and 0 there. The exported quantities therefore need not add up to the change
// in balance.
double signedLedgerQty(const CardLine &line, const QString &store)
{
    const QString &d = line.document;
    if (d == u"B" || d == u"O")
        return intoStore(line, store) ? line.qty : -line.qty;
    if (d == u"D" || d == u"E")
        return -line.qty;
    return line.qty;
}

BroughtForward broughtForward(const std::vector<CardLine> &lines, double balance, const QString &store,
                              const QDate &to)
{
    BroughtForward bf{to, 0};
    long double net = 0;
    for (const CardLine &l : lines) {
        // An invalid date sorts before the valid ones, so without the check one undated line would
        // become the start of the card.
        if (l.date.isValid() && l.date < bf.date)
            bf.date = l.date;
        const StockEffect e = stockEffect(l, store);
        net += (long double)e.qty + e.foc;
    }
    // A balance of 50 with a posted receiving of 20 plus 2 free and a posted delivery of 5 has a
    // net effect of 17, so 33 was brought forward.
    bf.qty = double(balance - net);
    return bf;
}

double postedSum(const std::vector<CardLine> &lines)
{
    long double sum = 0;
    for (const CardLine &l : lines)
        if (l.status == u"P")
            sum += l.qty;
    return double(sum);
}

QString stockCardCsv(const CardItem &item, const std::vector<CardLine> &lines, const BroughtForward &bf,
                     double balance, const QString &store, const QDateTime &now)
{
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    out.reserve(int(lines.size()) * 96 + 512);
    const auto line = [&](const QStringList &fields) { out += platform::csvLine(fields) + crlf; };
    // A card repeats few quantities: each is formatted once.
    QHash<double, QString> numbers;
    const auto quantity = [&](double v) {
        auto it = numbers.constFind(v);
        return it != numbers.constEnd() ? *it : *numbers.insert(v, number(v));
    };
    line({"", "", "", "STOCK CARD INFORMATION ENQUIRY"});
    line({"", "", item.pluCode, item.desc, item.color, item.size});
    out += crlf;
    line({"DATE", "STORE", "REF.NO", "DOCUMENT", "BILLING", "STATUS", "QUANTITY", "FOC", "TRF.TO", "SUPPLIER",
          "CUSTOMER", "INVOICE NO", "ACCOUNT"});
    line({"", "", "", "BALANCE B/F", "", "", number(bf.qty)});
    for (const CardLine &l : lines) {
        // Keep the fields in the order of the thirteen titles above. The # makes a reference such
        // as 00123 something other than a bare number.
        line({platform::shortDateText(l.date), l.store, u'#' + l.refNo, documentName(l.document), l.billing,
              l.status, quantity(signedLedgerQty(l, store)), quantity(l.foc), l.storeTo,
              l.supplier, l.customer, l.invoiceNo, l.acctCode});
    }
    line({"", "", "", "BALANCE", "", "", number(balance)});
    line({"", "", "", "End of Report " + platform::formatDateTime(QStringLiteral("dd-mm-yyyy hh:nn:ss AMPM"), now)});
    return out;
}

}  // namespace enquiry
