#pragma once

// The internal billing accuracy report as plain functions: the statement
// that sums, per posted billing document and date, the delivered and the
// invoiced quantities and amounts at cost, and the figures of each row.

#include <QDate>
#include <QString>

namespace journals {

struct BillingAccuracyChoices {
    QDate from, to;                 // document dates
    qlonglong refFrom = 0, refTo = 9999999999LL;
    QString storeFrom, storeTo;     // billed stores; an empty "from" reads from the lowest code
    // A restricted user's term on the lines (lineRestrictionTerm): the sums
    // hold only the lines of the user's items.
    QString restriction;
};

// Every value through data::quotedStr, dates through data::sqlDate.
QString billingAccuracySql(const BillingAccuracyChoices &choices);
// "dd/MM/yyyy - dd/MM/yyyy" and "<from> - <to>".
QString billingPeriodCaption(const BillingAccuracyChoices &choices);
QString billingStoreCaption(const BillingAccuracyChoices &choices);
// The invoiced amount in percent of the delivered amount; 100 when nothing
// was delivered.
double billingAccuracy(double deliveredAmount, double invoicedAmount);

}  // namespace journals
