#pragma once

// Text helpers of the lookup dialogs: grid column widths and titles, and
// typed search text converted to a field's type.

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace framework {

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

}  // namespace framework
