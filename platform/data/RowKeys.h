#pragma once

// How dataset values become hash keys (locate, lookups) and how index fields
// order rows. Internal to the dataset.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cmath>

namespace data::rowkeys {

// Equal values give equal keys: whole doubles as integers, dates in ISO form,
// null as the empty text.
inline QString keyPart(const QVariant &v, bool caseInsensitive)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::abs(d) < 9e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(Qt::ISODateWithMs);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return caseInsensitive ? v.toString().toLower() : v.toString();
    }
}

inline bool isNumeric(int t)
{
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Short
           || t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Float;
}

inline bool isDate(int t) { return t == QMetaType::QDate || t == QMetaType::QDateTime; }

inline QDateTime toDateTime(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

// Index order: null first, numbers and dates by value, texts by characters.
inline int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    const int ta = a.typeId(), tb = b.typeId();
    if (isNumeric(ta) && isNumeric(tb)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(ta) && isDate(tb)) {
        const QDateTime x = toDateTime(a), y = toDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = a.toString().compare(b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace data::rowkeys
