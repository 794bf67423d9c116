// The billing accuracy statement and figures.

#include "journals/billing/BillingAccuracy.h"

#include "platform/data/SqlText.h"

namespace journals {

namespace {

// Writes the billing accuracy statement, the two captions and the percentage of a row as plain
// functions without shared state. The filter dialog opens the statement and then calls
// billingAccuracy with the two amounts of each row. refNo pads a number to ten digits and quotes
// it, so 42 becomes '0000000042' and the bounds keep their numeric order when compared as text.
QString refNo(qlonglong n)
{
    return data::quotedStr(QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')));
}

}  // namespace

QString billingAccuracySql(const BillingAccuracyChoices &c)
{
    return QStringLiteral("SELECT S_DATE, S_ID, S_REFNO, S_INVOICENO, s_Store, s_Store_to, Sum(S_SENTQTY) "
                          "S_DELIVERY_QTY,Sum(S_QTY) S_INVOICE_QTY,Round(Sum(S_SENTQTY * S_COST),2) S_DELIVERY_AMT,"
                          "Round(Sum(S_QTY * S_COST),2) S_INVOICE_AMT FROM STK_SLEDGER  WHERE S_DOCUMENT='B' AND "
                          "S_STATUS='P' AND S_DATE>=") +
           data::sqlDate(c.from) + QStringLiteral(" AND S_DATE<=") + data::sqlDate(c.to) +
           QStringLiteral(" AND S_refno>=") + refNo(c.refFrom) + QStringLiteral(" AND S_refno<=") + refNo(c.refTo) +
           QStringLiteral(" AND S_STORE_TO>=") + data::quotedStr(c.storeFrom) + QStringLiteral(" AND S_STORE_TO<=") +
           data::quotedStr(c.storeTo) + (c.restriction.isEmpty() ? QString() : QStringLiteral(" AND ") + c.restriction) +
           QStringLiteral(" GROUP BY S_DATE,S_ID,S_REFNO,S_INVOICENO, s_Store, s_Store_to");
}

QString billingPeriodCaption(const BillingAccuracyChoices &c)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return c.from.toString(format) + QStringLiteral(" - ") + c.to.toString(format);
}

QString billingStoreCaption(const BillingAccuracyChoices &c)
{
    return c.storeFrom + QStringLiteral(" - ") + c.storeTo;
}

double billingAccuracy(double deliveredAmount, double invoicedAmount)
{
    // Delivered 200 and invoiced 150 give 75. The test keeps a zero amount out of the division.
    return deliveredAmount != 0 ? invoicedAmount / deliveredAmount * 100 : 100;
}

}  // namespace journals
