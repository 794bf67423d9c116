#pragma once

// The monthly movement calculation as data: each movement kind, the SELECTs
// that sum its documents per store, the columns they fill, and the
// statements that write Stk_Movement_Month. Plain functions, no window.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace stockbalance::monthly {

// The choices of one run.
struct CalcChoices {
    QDate from;
    QDate to;
    QString store;   // empty: every store
    QString ownUse;  // supplier code of own-use returns
    QString damage;  // supplier code of damage returns
    QString hq;      // head-office store code
};

// A SELECT builder: columns S_STORE, S_QTY, S_COST, S_AMT, one row per store.
using SelectBuilder = QString (*)(const CalcChoices &);

// Columns filled by one group of a kind; an empty name takes no value.
struct TargetColumns {
    const char *qty;
    const char *cost;
    const char *amt;
};

// A group: the SELECTs whose per-store sums (added together) replace the
// group's columns, and the message shown when they are written.
struct KindGroup {
    TargetColumns columns;
    std::vector<SelectBuilder> selects;
    const char *message;
};

struct MonthKind {
    const char *caption;     // the button's text
    const char *buttonName;  // the button's objectName
    std::vector<KindGroup> groups;
};

// RECEIVE, RETURN, ADJUST, DELIVERY, TRANSFER IN, TRANSFER OUT, BILLING IN,
// BILLING OUT, SALE, HQ->PURCHASE.
const std::vector<MonthKind> &monthKinds();
const MonthKind *findMonthKind(const QString &caption);

// The SELECT builders (the store form when a store is chosen).
QString receiveSql(const CalcChoices &c);
QString hqPurchaseSql(const CalcChoices &c);
QString returnSql(const CalcChoices &c);
QString ownUseSql(const CalcChoices &c);
QString damageSql(const CalcChoices &c);
QString adjustSql(const CalcChoices &c);
QString deliverySql(const CalcChoices &c);
QString transferInSql(const CalcChoices &c);
QString transferOutSql(const CalcChoices &c);
QString billingInSql(const CalcChoices &c);
QString billingOutSql(const CalcChoices &c);
QString saleSql(const CalcChoices &c);

// Empty when the range lies within one month, else the message refusing it.
QString rangeError(const QDate &from, const QDate &to);
// The choices a kind sums over: from the first of To's month to To. A kind
// replaces its columns of the month, so a later From would leave the month
// holding only part of its documents.
CalcChoices monthToDate(CalcChoices choices);

// A year typed by the user: four digits from 1900 to 2999; false otherwise.
bool parseYear(const QString &text, int *year);

// Sets a group's columns of the month's rows (one store or all) to zero.
QString zeroGroupSql(const TargetColumns &columns, int month, int year, const QString &store);
// Writes one store's figures of a group into its row of the month.
QString writeGroupSql(const TargetColumns &columns, const QString &store, int month, int year, double qty,
                      double cost, double amt);
// The carry forward of a closing value into the opening value at cost of
// the target month; the row's other columns stay as they are.
QString carryForwardSql(const QString &store, int month, int year, double closingCost);
// A grid edit of one stored figure (named by the caller from the grid's
// fixed column list); :VALUE, :STORE, :MONTH, :YEAR are bound.
QString editFigureSql(const QString &column);

// A figure as the statements write it ("#0.00").
QString figureText(double value);

}  // namespace stockbalance::monthly
