// Filter constants prepared for each field type, and their comparison rules.

#include "platform/data/FilterValues.h"

#include "platform/data/Field.h"
#include "platform/data/RowKeys.h"

#include <cmath>

namespace data::filter {

namespace {

using rowkeys::isDate;
using rowkeys::toDateTime;
// Holds the rules by which a cell is compared with a filter constant or with another cell.
// textConstant() works out once which number or date a quoted text can stand for; EqualitySet then
// answers "=" by hash lookup, and compareToConstant() and compareFields() give a sign that holds()
// turns into the operator's result. The cell's type decides whether the number, date or text form
// is used.
bool isNumber(int type) { return rowkeys::isNumeric(type); }

QString numberKey(double d)
{
    // Whole values print as integers, so 5 and 5.0 share the key "5". The bound keeps the cast to
    // qint64 in range; other values use 15 digits, so 0.1 + 0.2 meets 0.3.
    if (std::floor(d) == d && std::abs(d) < 9e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

}  // namespace

Op flipped(Op op)
{
    switch (op) {
    case Op::Lt: return Op::Gt;
    case Op::Gt: return Op::Lt;
    case Op::Le: return Op::Ge;
    case Op::Ge: return Op::Le;
    default: return op;
    }
}

bool holds(Op op, int cmp)
{
    switch (op) {
    case Op::Eq: return cmp == 0;
    case Op::Ne: return cmp != 0;
    case Op::Lt: return cmp < 0;
    case Op::Gt: return cmp > 0;
    case Op::Le: return cmp <= 0;
    case Op::Ge: return cmp >= 0;
    }
    return false;
}

Constant textConstant(const QString &text)
{
    Constant c;
    c.text = text;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return c;
    // Only texts that can be numbers or dates pay for the conversions.
    const QChar first = t.at(0);
    if (!first.isDigit() && first != QLatin1Char('-') && first != QLatin1Char('+') && first != QLatin1Char('.'))
        return c;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) {
        c.hasNumber = true;
        c.number = d;
        // A text that reads as a number is not tried as a date.
        return c;
    }
    if (!t.contains(QLatin1Char('/')))
        return c;
    // The whole text must fit a format, day first: "5/3/2024" is 5 March at midnight.
    for (const char *format : {"d/M/yyyy", "d/M/yyyy h:mm:ss", "d/M/yyyy h:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
        if (dt.isValid()) {
            c.hasDate = true;
            c.date = dt;
            break;
        }
    }
    return c;
}

void EqualitySet::add(const Constant &c)
{
    if (c.isEmpty()) {
        matchesEmpty = true;
        if (c.isNull)
            return;
    }
    // An unquoted 5 is also kept as a literal, so a text cell "5.0" equals it. A quoted '5'
    // matches a numeric cell 5, but among text cells only "5" exactly.
    if (c.isNumberLiteral) {
        numbers.insert(numberKey(c.number));
        numberLiterals.insert(numberKey(c.number));
        return;
    }
    texts.insert(c.text);
    if (c.hasNumber)
        numbers.insert(numberKey(c.number));
    if (c.hasDate)
        dates.insert(c.date.toMSecsSinceEpoch());
}

bool EqualitySet::contains(const QVariant &v) const
{
    if (v.isNull())
        return matchesEmpty;
    const int t = v.typeId();
    // Numeric cells look only at the numbers: a constant such as 'abc' has no number form and
    // equals none of them.
    if (isNumber(t))
        return numbers.contains(numberKey(v.toDouble()));
    if (isDate(t))
        return dates.contains(toDateTime(v).toMSecsSinceEpoch());
    const QString s = v.toString();
    if (s.isEmpty() && matchesEmpty)
        return true;
    if (texts.contains(s))
        return true;
    if (!numberLiterals.isEmpty()) {
        bool ok = false;
        const double d = s.trimmed().toDouble(&ok);
        return ok && numberLiterals.contains(numberKey(d));
    }
    return false;
}

// Order: null below everything (equal to '' and null); numbers and dates by
// value when the constant has that form, otherwise by text.
int compareToConstant(const QVariant &v, const Constant &c)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return c.isEmpty() ? 0 : -1;
    if (c.isNull)
        return 1;
    const int t = v.typeId();
    if (isNumber(t) && c.hasNumber) {
        const double d = v.toDouble();
        return d < c.number ? -1 : (d > c.number ? 1 : 0);
    }
    if (isDate(t) && c.hasDate) {
        const QDateTime d = toDateTime(v);
        return d < c.date ? -1 : (d > c.date ? 1 : 0);
    }
    // An unquoted number compares by value with text cells that read as numbers: "10" is above 9,
    // but below the quoted '9', which compares as text.
    if (t == QMetaType::QString && c.isNumberLiteral) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d < c.number ? -1 : (d > c.number ? 1 : 0);
    }
    const int cmp = variantToString(v).compare(c.text);
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

int compareFields(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bn = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    // Gives 0 when both are empty, -1 when only the first is, and 1 when only the second is.
    if (an || bn)
        return int(!an) - int(!bn);
    if (isNumber(a.typeId()) && isNumber(b.typeId())) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a.typeId()) && isDate(b.typeId())) {
        const QDateTime x = toDateTime(a), y = toDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Mixed types compare as text, so a number 10 ranks below the text "9".
    const int cmp = variantToString(a).compare(variantToString(b));
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

}  // namespace data::filter
