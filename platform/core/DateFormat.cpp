// The program's clock, its date and time texts, and date pictures.

#include "platform/core/DateFormat.h"

#include <QRegularExpression>

namespace platform {

namespace {

// The one moment that setFixedNow() writes and now() reads. It starts out invalid, which means the
// clock is not fixed.
QDateTime &fixedNow()
{
    static QDateTime moment;
    return moment;
}

// Indexed by QDate::dayOfWeek() - 1, where Monday is 1, so the order must start with Monday. Fixed
// English names keep the output independent of the system's locale.
const char *const kShortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const kLongDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char *const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// At least two digits with a leading zero: 7 gives "07". Numbers outside 0 to 99 take the general
// route, since the digit arithmetic below only holds for two digits.
QString two(int n)
{
    if (n < 0 || n > 99)
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    const QChar digits[2] = {QChar(u'0' + n / 10), QChar(u'0' + n % 10)};
    return QString(digits, 2);
}

// Safe near the end of the text: mid() then yields a shorter view, which cannot equal `what`.
bool startsWithNoCase(const QString &text, qsizetype at, QLatin1StringView what)
{
    return QStringView(text).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// True when the picture asks for a 12-hour clock (outside quoted text).
bool usesTwelveHours(const QString &picture)
{
    QChar quote;
    // The whole picture is scanned before formatting starts, because the hour usually stands
    // before the mark that changes it, as in "h:nn am/pm".
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        // Inside quotes only the same quote character closes the text, so an apostrophe within
        // "..." is plain text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (startsWithNoCase(picture, i, QLatin1StringView("am/pm"))
                   || startsWithNoCase(picture, i, QLatin1StringView("a/p"))
                   || startsWithNoCase(picture, i, QLatin1StringView("ampm"))) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString shortDateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // The digit table below has room for exactly four year digits; other years go through Qt's
    // formatter.
    if (y < 1 || y > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    // Written digit by digit: report headers ask for it on every record.
    const char16_t text[] = {char16_t(u'0' + d / 10),       char16_t(u'0' + d % 10),        u'/',
                             char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),        u'/',
                             char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10),  char16_t(u'0' + y / 10 % 10),
                             char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QString timeText(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QDate parseShortDate(const QString &text)
{
    // Day and month come first in the text, while QDate takes year, month, day, hence the reversed
    // captures. The pattern only checks the shape: 31/02/2024 matches, and QDate then turns out
    // invalid.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString formatDateTime(const QString &picture, const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    const bool twelve = usesTwelveHours(picture);
    QString out;
    out.reserve(picture.size() + 8);
    QChar lastLetter;  // the last token letter, so that "m" after "h" means minutes
    // Each branch moves `i` past what it consumed, so the loop header has no step of its own.
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = picture.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the picture as literal text.
            const qsizetype stop = end < 0 ? picture.size() : end;
            out += picture.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Letters beyond ASCII are copied before the upper-casing below, which could otherwise
        // turn one into a token: the long s has S as its upper case. Separators leave `lastLetter`
        // alone, so the "mm" in "hh:mm" still follows an H.
        if (!c.isLetter() || c.unicode() > 127) {
            out += c;  // "/" and ":" are our separators already
            ++i;
            continue;
        }
        QChar token = c.toUpper();
        if (token == u'A') {
            const bool pm = time.hour() >= 12;
            if (startsWithNoCase(picture, i, QLatin1StringView("am/pm"))) {
                // The half is cut from the picture itself and so keeps its case: in "am/pm" the
                // "pm" starts 3 characters in, and "AM/PM" gives "PM".
                out += picture.mid(pm ? i + 3 : i, 2);
                i += 5;
            } else if (startsWithNoCase(picture, i, QLatin1StringView("a/p"))) {
                out += picture[pm ? i + 2 : i];
                i += 3;
            } else if (startsWithNoCase(picture, i, QLatin1StringView("ampm"))) {
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
                i += 4;
            } else {
                out += c;
                ++i;
            }
            lastLetter = token;
            continue;
        }
        // A run of one letter in either case is one token, and its length selects the form: "dD"
        // counts as "dd".
        qsizetype count = 1;
        while (i + count < picture.size() && picture[i + count].toUpper() == token)
            ++count;
        i += count;
        // Minutes become N before `lastLetter` is stored, so only the first m run after the hour
        // is minutes. In "hh:mm dd/mm" the second "mm" follows a D and is the month.
        if (token == u'M' && lastLetter == u'H')
            token = u'N';
        lastLetter = token;
        switch (token.unicode()) {
        case 'D':
            if (count == 1) out += QString::number(date.day());
            else if (count == 2) out += two(date.day());
            else if (count == 3) out += QLatin1String(kShortDays[date.dayOfWeek() - 1]);
            else if (count == 4) out += QLatin1String(kLongDays[date.dayOfWeek() - 1]);
            else out += shortDateText(date);
            break;
        case 'M':
            if (count == 1) out += QString::number(date.month());
            else if (count == 2) out += two(date.month());
            else if (count == 3) out += QLatin1String(kShortMonths[date.month() - 1]);
            else out += QLatin1String(kLongMonths[date.month() - 1]);
            break;
        case 'Y':
            // One or two letters give the last two digits (2005 gives "05"); three or more give
            // the whole year.
            out += count <= 2 ? two(date.year() % 100) : QString::number(date.year());
            break;
        case 'H': {
            int h = time.hour();
            if (twelve)
                h = h % 12 == 0 ? 12 : h % 12;
            out += count == 1 ? QString::number(h) : two(h);
            break;
        }
        case 'N':
            out += count == 1 ? QString::number(time.minute()) : two(time.minute());
            break;
        case 'S':
            out += count == 1 ? QString::number(time.second()) : two(time.second());
            break;
        case 'Z':
            // Milliseconds are padded to three digits only from "zzz" on: 7 ms gives "7" for "z"
            // and "007" for "zzz".
            out += count < 3 ? QString::number(time.msec()) : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
            break;
        case 'T':
            out += count == 1 ? time.toString(QStringLiteral("HH:mm")) : timeText(time);
            break;
        case 'C':
            out += shortDateText(date);
            // At exactly midnight only the date is written.
            if (time != QTime(0, 0))
                out += u' ' + timeText(time);
            break;
        default:
            // `i` already stands past the run, so the unknown letters begin at i - count and are
            // copied in their own case.
            out += picture.mid(i - count, count);
            break;
        }
    }
    return out;
}

QDate today() { return now().date(); }

// Asks the system clock on each call unless a moment is fixed; today() goes through here, so both
// follow the same clock.
QDateTime now() { return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime(); }

void setFixedNow(const QDateTime &moment) { fixedNow() = moment; }

}  // namespace platform
