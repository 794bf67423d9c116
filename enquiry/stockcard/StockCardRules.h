#pragma once

// The window-free rules of the stock card: its store- and date-bound query
// texts, document names and the document filter, the details panel of a line,
// the billing mark, the suggested order, the brought-forward balance, the sum
// and the CSV text of the card. Table-tested without windows.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace enquiry {

// --- Query texts (S the quoted store, F and T the quoted dates) -------------

// The portal receiving and adjustment lines in the shape of the ledger lines,
// marked with the account code "ERP"; each takes the item as :M_PluLinkID.
QString portalLineSql(const char *table);

QString cardMovementSql(const QString &base, const QString &store);
QString cardHeaderSql(const QString &base, const QString &store, const QDate &from, const QDate &to);
// The item's lines of the store (sent or received) in the range, in item and
// store order, or by date first.
QString cardLineSql(const QString &base, const QString &store, const QDate &from, const QDate &to, bool sortByDate);
// The same lines with the portal's receiving and adjustment lines appended,
// in the database's order.
QString cardPortalLineSql(const QString &base, const QString &store, const QDate &from, const QDate &to);

// --- Documents ----------------------------------------------------------------

// The document codes in the order of the filter combo, and their names.
inline constexpr const char *DocumentCodes = "QSDPRAEOTCB";
QStringList documentNames();
// The name of a code; "Error" for any other text.
QString documentName(const QString &code);
// The filter text of the combo's item (out of range: the first).
QString documentFilterText(int comboIndex);

// Which details panel a line shows, and how.
enum class DetailPanel { None, QuoSalDel, PurRec, Trf, Adj };
struct LineDetails {
    DetailPanel panel = DetailPanel::None;
    QString discountCaption;    // of the purchase/receive panel: "Depreciate" for returns
    bool averageCostShown = false;  // of the adjustment panel: average-cost adjustments only
};
LineDetails lineDetails(const QString &document, const QString &subDocument);

// "(+)Inbound" / "(-)Outbound" for an internal billing seen from `store`;
// "ERP_portal" for any portal line; empty otherwise.
QString billingMark(const QString &document, const QString &storeTo, const QString &store, const QString &acctCode);

// --- Store figures --------------------------------------------------------------

struct ItemLevels {
    QString type;
    double orderLevel = 0, normalLevel = 0, maxLevel = 0;  // M_ORDQTY, M_NORMLEVEL, M_MAXLEVEL
};
// What to order to reach the maximum in steps of the normal order, once the
// available quantity is at or below the reorder level; 0 for SI and HM items
// and without a normal order. Truncated toward zero, so it may be negative.
double suggestedOrder(const ItemLevels &item, double balance, double commitIn, double commitOut);

// --- The card's lines -------------------------------------------------------------

struct CardLine {
    QDate date;
    QString store, refNo, document, billing, status;
    double qty = 0, foc = 0;
    QString storeTo, supplier, customer, invoiceNo, acctCode;
};

// What a line did to the store's balance: posted receivings and adjustments
// add the quantity and the free quantity; posted deliveries and returns take
// the quantity; posted transfers and billings add it when they came into the
// store and take it otherwise; anything else (other documents, lines not
// posted) did nothing. The brought-forward figure uses it.
struct StockEffect {
    double qty = 0, foc = 0;
};
StockEffect stockEffect(const CardLine &line, const QString &store);

// The quantity the export writes for a line: the grid's quantity with the
// direction of its document, whatever its status (a held sales order still
// shows what it orders): transfers and billings positive into the store and
// negative out of it, deliveries and returns negative, the rest as entered.
double signedLedgerQty(const CardLine &line, const QString &store);

struct BroughtForward {
    QDate date;      // the earliest line date, or the "To" date
    double qty = 0;  // the balance less the lines' effect
};
BroughtForward broughtForward(const std::vector<CardLine> &lines, double balance, const QString &store,
                              const QDate &to);

// The posted lines' quantities, unsigned, whatever the document.
double postedSum(const std::vector<CardLine> &lines);

struct CardItem {
    QString pluCode, desc, color, size;
};
// The card as CSV (CR LF line breaks): title, item, column titles, the
// brought-forward line, one line per card line, the balance and the end line.
QString stockCardCsv(const CardItem &item, const std::vector<CardLine> &lines, const BroughtForward &bf,
                     double balance, const QString &store, const QDateTime &now);

}  // namespace enquiry
