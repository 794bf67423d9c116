#pragma once

// Dates and times: the program's clock, fixed texts, strict parsing and pictures.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace platform {

// The program's clock: what "today" and "now" are for defaults, log files and
// printed stamps. A test fixes it so that a report's default "this month" does
// not depend on the day it runs; elapsed times are measured apart from it.
QDate today();
QDateTime now();
// Fixes the clock at `moment` (tests); an invalid value gives the real clock back.
void setFixedNow(const QDateTime &moment);

// Dates shown to the user and written into client-side filters: "dd/mm/yyyy".
// An invalid date gives empty text.
QString shortDateText(const QDate &date);
// Times shown to the user: "hh:mm:ss" (24 hours).
QString timeText(const QTime &time);

// Reads 'dd/mm/yyyy' text (day and month of one or two digits, a four-digit
// year, blanks around allowed). Anything else, or a day that does not exist,
// gives an invalid QDate.
QDate parseShortDate(const QString &text);

// Formats with a Delphi FormatDateTime picture, English names, "/" and ":"
// as separators. Tokens (any case): d dd ddd dddd ddddd (short date),
// m mm mmm mmmm (minutes when right after an h or hh token), yy yyyy,
// h hh n nn s ss z zzz, t tt (short and long time), c (date and time),
// am/pm a/p ampm (12-hour clock, written in the picture's case), "/" ":",
// and text in '...' or "..." kept as it stands. Other characters are kept.
// An invalid value gives empty text.
QString formatDateTime(const QString &picture, const QDateTime &value);

}  // namespace platform
