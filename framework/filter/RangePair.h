#pragma once

// A from/to range of a filter as plain functions: the check, the error line,
// the criteria line, the SQL term and the client-side filter term.

#include <QList>
#include <QString>
#include <QVariant>

namespace framework::filter {

enum class RangeKind { Date, RefNo, Code };

// One range as the user set it: dates for Date ranges, numbers for RefNo
// ranges, the combo texts for Code ranges.
struct RangeValue {
    QVariant from;
    QVariant to;
};

// What a range is: its kind, the columns it narrows and its texts.
struct RangePair {
    RangeKind kind = RangeKind::Code;
    QString fromColumn;     // "(<fromColumn> >= from) and (<toColumn> <= to)"
    QString toColumn;
    QString errorLine;      // "Customer : Error !"
    QString criteriaLabel;  // "Customer      : "
};

// True when the "to" end sorts before the "from" end (equal ends pass).
// Codes compare by plain character order.
bool rangeFails(RangeKind kind, const RangeValue &value);

// A range end as the criteria text shows it: dates mm/dd/yyyy, reference
// numbers with ten digits, codes as typed.
QString shownValue(RangeKind kind, const QVariant &value);

// "<label><from> To <to>"
QString criteriaLine(const RangePair &pair, const RangeValue &value);

// "(<from column> >= <from>) and (<to column> <= <to>)"; every value through
// data::quotedStr, dates through data::sqlDate.
QString sqlTerm(const RangePair &pair, const RangeValue &value);

// The same term as a client-side filter expression (docs/filter-expressions.md):
// texts quoted with doubled quotes, dates written 'dd/mm/yyyy'.
QString clientTerm(const RangePair &pair, const RangeValue &value);

// The error lines of the failing pairs in their order, each ended by "\r\n".
// A missing value counts as an empty range.
QString rangeErrors(const QList<RangePair> &pairs, const QList<RangeValue> &values);

// The message shown for a non-empty error list.
QString rangeErrorMessage(const QString &errors);

}  // namespace framework::filter
