#pragma once

// String helpers of the lookup dialogs. Positions are 1-based, as the lookup
// code that calls them counts.

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace app {

// Position of the first `sub` in `s` (from 1), 0 when absent.
int PosOf(const QString &sub, const QString &s);
// `s` with every `search` replaced; replaced text is not searched again and
// an empty `search` leaves `s` as it is.
QString ReplaceAll(const QString &s, const QString &search, const QString &replacement);
QString CopyLeft(const QString &s, int n);  // first n characters
QString CopyFrom(const QString &s, int n);  // from position n to the end
QString CopyLast(const QString &s, int n);  // last n characters
long double SmallerOf(long double a, long double b);
// First letter of each word upper-cased, other letters lower-cased; a word
// starts the text or follows one of " ,.;:-!?/{([<".
QString ProperCase(const QString &s);

// The text converted to a value of the field type's kind: QString, the
// integer types, Bool ("T"/"Y" at the start), Double (float and currency),
// QDate, QTime, QDateTime (the program's "DD/MM/YYYY" and "hh:mm:ss"). Other
// types give an invalid variant. Text that does not convert raises
// std::invalid_argument with the conversion message.
QVariant StrToFieldVariant(const QString &text, QMetaType::Type fieldType);

}  // namespace app
