#pragma once

// Values of filter expressions: constants prepared in every form a field may
// need, and the comparison rules (docs/filter-expressions.md). Internal to
// FilterExpression.

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

namespace data::filter {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// The operator with its sides swapped ("5 < F" is "F > 5").
Op flipped(Op op);
// Whether a comparison result (-1, 0, 1) satisfies the operator.
bool holds(Op op, int cmp);

// A constant of the text, prepared in every form a field value may need.
struct Constant {
    bool isNull = false;  // the word null
    bool isNumberLiteral = false;
    QString text;  // as written (numbers: their text)
    bool hasNumber = false;
    double number = 0;
    bool hasDate = false;
    QDateTime date;

    bool isEmpty() const { return isNull || (!isNumberLiteral && text.isEmpty()); }
};

// A quoted text, with its number and 'dd/mm/yyyy' date readings when it has them.
Constant textConstant(const QString &text);

// Equality: a null value equals '' and null; numbers and dates by value;
// texts exactly. One set serves a single "=" and a run of "or"ed "=" terms
// on one field, so both always agree.
struct EqualitySet {
    bool matchesEmpty = false;
    QSet<QString> texts;
    QSet<QString> numbers;         // from number literals and numeric texts
    QSet<QString> numberLiterals;  // from number literals only
    QSet<qint64> dates;            // msecs since epoch

    void add(const Constant &c);
    bool contains(const QVariant &v) const;
};

// Order: null (and the empty text) below everything; numbers and dates by
// value when the constant has that form, otherwise by text.
int compareToConstant(const QVariant &v, const Constant &c);
int compareFields(const QVariant &a, const QVariant &b);

}  // namespace data::filter
