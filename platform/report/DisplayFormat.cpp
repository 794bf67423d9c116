// The texts of field values under a component's display format.

#include "platform/report/DisplayFormat.h"

#include <QDateTime>

#if __has_include("platform/core/NumberFormat.h") && __has_include("platform/core/DateFormat.h")
#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
// Turns field values into text and decides which values count as ticked. formatValue picks a
// branch by the type stored in the variant and hands numbers and dates to three small helpers.
// These exist in two versions: with this macro defined they call the core formatters, without it
// they use Qt's own conversions.
#define REPORT_HAS_CORE_FORMATS 1
#endif

namespace report {

namespace {

#ifdef REPORT_HAS_CORE_FORMATS
QString number(const QString &picture, double v) { return platform::formatFloat(picture, v); }
QString dateTime(const QString &picture, const QDateTime &v) { return platform::formatDateTime(picture, v); }
QString shortDate(const QDate &d) { return platform::shortDateText(d); }
#else
QString number(const QString &picture, double v)
{
    // Decimals are the characters after the dot in the picture's first section: "0.00;-0.00" has
    // its dot at 1 and a first section of 4, so 4 - 0 - 1 - 1 = 2. A dot found only in a later
    // section makes the count negative, which qMax turns into 0.
    const qsizetype dot = picture.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(picture.section(QLatin1Char(';'), 0, 0).size() - dot - 1);
    return picture.isEmpty() ? QString::number(v, 'g', 15) : QString::number(v, 'f', qMax(0, decimals));
}
QString dateTime(const QString &, const QDateTime &v) { return v.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }
QString shortDate(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
#endif

}  // namespace

QString formatValue(const QVariant &value, const QString &format)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return number(format, value.toDouble());
    case QMetaType::QDate:
        return format.isEmpty() ? shortDate(value.toDate()) : dateTime(format, value.toDate().startOfDay());
    case QMetaType::QDateTime:
        // Minutes are nn because mm already means the month in this picture, unlike in Qt's
        // patterns.
        return dateTime(format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : format, value.toDateTime());
    case QMetaType::QTime:
        // The helper takes a full date and time, so a bare time is placed on a fixed day, which
        // the default picture doesn't show.
        return dateTime(format.isEmpty() ? QStringLiteral("hh:nn:ss") : format,
                        QDateTime(QDate(1899, 12, 30), value.toTime()));
    default:
        return value.toString();
    }
}

bool isTruthy(const QVariant &value)
{
    // Text needs its own test because QVariant::toBool takes any string except an empty one, "0"
    // and "false" as true, so "N" would count as ticked.
    if (value.metaType().id() == QMetaType::QString) {
        const QString s = value.toString().trimmed().toUpper();
        return s == QLatin1String("T") || s == QLatin1String("Y") || s == QLatin1String("TRUE") ||
               s == QLatin1String("YES") || s == QLatin1String("1");
    }
    return value.toBool();
}

}  // namespace report
