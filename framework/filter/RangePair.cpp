// Range checks and the texts a range adds to a filter.

#include "framework/filter/RangePair.h"

#include "platform/data/SqlText.h"

#include <QDate>

namespace framework::filter {

namespace {

// Pads with zeros to ten digits, so 123 becomes "0000000123". A longer number is not cut, and a
// value that is no number reads as 0.
QString refNoText(const QVariant &value)
{
    return QStringLiteral("%1").arg(value.toLongLong(), 10, 10, QLatin1Char('0'));
}

QString sqlValue(RangeKind kind, const QVariant &value)
{
    if (kind == RangeKind::Date)
        return data::sqlDate(value.toDate());
    // Reference numbers are compared as quoted ten-digit text, not as numbers. The padding makes
    // text order agree with numeric order, as long as the column stores them the same way.
    return data::quotedStr(shownValue(kind, value));
}

// Filter expressions read quoted dates as dd/mm/yyyy and share the SQL
// quoting rule (a quote inside is doubled).
QString filterValue(RangeKind kind, const QVariant &value)
{
    if (kind == RangeKind::Date)
        return data::quotedStr(value.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    return data::quotedStr(shownValue(kind, value));
}

}  // namespace

bool rangeFails(RangeKind kind, const RangeValue &value)
{
    switch (kind) {
    case RangeKind::Date:
        return value.from.toDate() > value.to.toDate();
    case RangeKind::RefNo:
        return value.to.toLongLong() < value.from.toLongLong();
    case RangeKind::Code:
        break;
    }
    // Codes compare as text, so From "9" To "10" fails because "1" sorts before "9". Case counts
    // too: From "a" To "B" fails.
    return QString::compare(value.to.toString(), value.from.toString(), Qt::CaseSensitive) < 0;
}

// Not only for display: sqlValue() and filterValue() quote this text for reference numbers and
// codes. Changing either format here changes which rows a filter finds. Dates take their own route
// there.
QString shownValue(RangeKind kind, const QVariant &value)
{
    switch (kind) {
    case RangeKind::Date:
        return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case RangeKind::RefNo:
        return refNoText(value);
    case RangeKind::Code:
        break;
    }
    return value.toString();
}

QString criteriaLine(const RangePair &pair, const RangeValue &value)
{
    return pair.criteriaLabel + shownValue(pair.kind, value.from) + QStringLiteral(" To ") +
           shownValue(pair.kind, value.to);
}

// For reference numbers 5 to 12 on a column N this gives (N >= '0000000005') and (N <=
// '0000000012'). No outer brackets enclose the pair, so combining it with "or" or "not" needs
// brackets added.
QString sqlTerm(const RangePair &pair, const RangeValue &value)
{
    return u'(' + pair.fromColumn + QStringLiteral(" >= ") + sqlValue(pair.kind, value.from) +
           QStringLiteral(") and (") + pair.toColumn + QStringLiteral(" <= ") + sqlValue(pair.kind, value.to) + u')';
}

QString clientTerm(const RangePair &pair, const RangeValue &value)
{
    return u'(' + pair.fromColumn + QStringLiteral(" >= ") + filterValue(pair.kind, value.from) +
           QStringLiteral(") and (") + pair.toColumn + QStringLiteral(" <= ") + filterValue(pair.kind, value.to) +
           u')';
}

QString rangeErrors(const QList<RangePair> &pairs, const QList<RangeValue> &values)
{
    QString errors;
    for (qsizetype i = 0; i < pairs.size(); ++i)
        if (rangeFails(pairs.at(i).kind, values.value(i)))
            errors += pairs.at(i).errorLine + QStringLiteral("\r\n");
    return errors;
}

QString rangeErrorMessage(const QString &errors)
{
    // Does not test for an empty list, so callers must check that rangeErrors() returned something
    // before showing this.
    return QStringLiteral("Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\n") + errors;
}

}  // namespace framework::filter
