// Text helpers of the lookup dialogs.

#include "framework/LookupText.h"

#include "platform/core/DateFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <stdexcept>

namespace framework {

// Small stateless helpers that cap a number, put titles in proper case and convert typed text to a
// field's type. StrToFieldVariant picks the conversion by type, and the date and time helpers
// beneath it report failure by throwing through notValid.
long double SmallerOf(long double a, long double b) { return a > b ? b : a; }

QString ProperCase(const QString &s)
{
    static const QString wordBreaks = QStringLiteral(" ,.;:-!?/{([<");
    QString result = s;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            continue;
        // An apostrophe is not a break, so O'NEIL becomes "O'neil"; a digit isn't one either, so
        // 2ND becomes "2nd".
        const bool startsWord = i == 0 || wordBreaks.contains(s.at(i - 1));
        result[i] = startsWord ? c.toUpper() : c.toLower();
    }
    return result;
}

namespace {

[[noreturn]] void notValid(const QString &text, const char *what)
{
    throw std::invalid_argument(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)).toStdString());
}

QDate toDate(const QString &text)
{
    const QDate d = platform::parseShortDate(text);
    if (!d.isValid())
        notValid(text, "date");
    return d;
}

QTime toTime(const QString &text)
{
    const QString t = text.trimmed();
    // The form with seconds is tried first, then the one without, so 9:05 is read as 09:05:00.
    QTime time = QTime::fromString(t, QStringLiteral("H:m:s"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:m"));
    if (!time.isValid())
        notValid(text, "time");
    return time;
}

}  // namespace

QVariant StrToFieldVariant(const QString &text, QMetaType::Type fieldType)
{
    bool ok = false;
    switch (fieldType) {
    case QMetaType::QString:
        return text;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int: {
        // The short types are parsed as int too, and the variant holds an int. Empty text does not
        // convert and raises.
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            notValid(text, "integer value");
        return value;
    }
    case QMetaType::Bool:
        // Any other start, including a leading blank or empty text, gives false; this case never
        // raises.
        return text.startsWith(u'T') || text.startsWith(u'Y') || text.startsWith(u't') || text.startsWith(u'y');
    case QMetaType::Float:
    case QMetaType::Double: {
        const double value = text.trimmed().toDouble(&ok);
        if (!ok)
            notValid(text, "floating point value");
        return value;
    }
    case QMetaType::QDate:
        return toDate(text);
    case QMetaType::QTime:
        return toTime(text);
    case QMetaType::QDateTime: {
        const QString t = text.trimmed();
        const qsizetype blank = t.indexOf(u' ');
        // A date without a time means midnight.
        if (blank < 0)
            return QDateTime(toDate(t), QTime(0, 0));
        try {
            return QDateTime(toDate(t.left(blank)), toTime(t.mid(blank + 1)));
        } catch (const std::invalid_argument &) {
            // Raised again so that the message quotes the whole text rather than just the half
            // that failed.
            notValid(text, "date and time");
        }
    }
    default:
        return {};
    }
}

}  // namespace framework
