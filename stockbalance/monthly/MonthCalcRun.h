#pragma once

// Runs a movement kind of the monthly calculation and the carry forward on
// the stock database: every write of one action in one transaction.

#include "stockbalance/monthly/MonthCalcSql.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace data {
class Connection;
}

namespace stockbalance::monthly {

struct StoreSums {
    double qty = 0;
    double cost = 0;
    double amt = 0;
};

// Per group of the kind, the sums of its SELECTs per result store.
using KindSums = QList<QMap<QString, StoreSums>>;

// What a run sent: the SELECTs and the writing statements.
struct KindRun {
    QStringList selects;
    QStringList statements;
};

// Reads the kind's sums from the first of the month of choices.to to that
// date, whatever choices.from says (nothing is written). Raises data::DatabaseError.
KindSums readKindSums(data::Connection &stock, const MonthKind &kind, const CalcChoices &choices, KindRun &run);

// Replaces the kind's columns of the month of choices.to: the rows in scope
// (the chosen store, or every store) are set to zero first, then each store
// with documents gets its sums. One transaction: on an error nothing stays
// written and the error is raised.
void writeKindSums(data::Connection &stock, const MonthKind &kind, const KindSums &sums, const CalcChoices &choices,
                   KindRun &run);

// Whether the current user may write the monthly figures: the entry's right
// (looked up now), and no supplier login or link restriction.
bool mayWriteMonthFigures();

// Writes each store's closing value as the opening value at cost of the
// target month, in one transaction. Returns the statements sent.
QStringList carryForward(data::Connection &stock, const QList<QPair<QString, double>> &closingByStore, int month,
                         int year);

}  // namespace stockbalance::monthly
