#pragma once

// The only two ways SQL literals are built from values.

#include <QDate>
#include <QString>

namespace data {

// 'text' with every single quote doubled: the value stays data whatever it holds.
QString quotedStr(const QString &text);

// A date literal 'mm/dd/yyyy' (with the quotes), as the server reads dates.
QString sqlDate(const QDate &date);

}  // namespace data
