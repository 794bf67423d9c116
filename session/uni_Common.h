#pragma once

// Small routines that every report family calls: padding, splitting, the
// rounding of amounts, CSV-safe texts, a variant choice and the local
// addresses. Their results are printed or compared by the callers, so each
// one keeps its exact behaviour.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace session {

// The text trimmed of blanks and control characters, then filled with `fill`
// on the right (PadRight) or left (PadLeft) up to `width`, or cut to its
// first `width` characters. A width of 0 or less gives an empty text.
QString PadRight(const QString &text, int width, QChar fill);
QString PadLeft(const QString &text, int width, QChar fill);

// Item `index` (from 0) of the text split at `separator`, or an empty text.
// A trailing empty item is not counted and a line break inside an item splits
// it too. A negative index raises std::out_of_range.
QString GetDelimitedItem(const QString &text, const QString &separator, int index);

// Rounds at the digit position `digits` (negative for decimal places) in
// `mode` after nudging the value by one millionth (down in mode 2, up
// otherwise). 0, a disabled call or a failing rounding give the value as it is.
double RoundValue(double value, int digits, int mode, bool enabled);

// The text without line feeds, carriage returns, double quotes, "&", commas
// and full stops.
QString StripCsvChars(const QString &text);

// `a` when `flag` is true, else `b`.
QVariant VarIfThen(bool flag, const QVariant &a, const QVariant &b);

// The local host's IPv4 addresses in dotted form, in the resolver's order;
// empty when the host name does not resolve.
QStringList GetLocalIPList();

}  // namespace session
