#pragma once

// Numbers formatted with display pictures, whatever the locale.

#include <QString>

namespace platform {

// Formats a number with a display picture, as Delphi's FormatFloat does:
// - up to three sections "positive;negative;zero"; a negative value without
//   a (non-empty) negative section gets "-" in front; a value that rounds to
//   zero uses the zero section when there is one, else the first, and never
//   shows "-";
// - "0" a digit always shown, "#" a digit shown when significant, the first
//   "." the decimal point, "," anywhere asks for thousands separators,
//   text in '...' or "..." and any other character are kept as they stand;
// - rounding is half away from zero on the decimal value (2.675 -> "2.68");
// - always "." for decimals and "," for thousands, whatever the locale;
// - the scientific forms ("E+00") are not supported: the system uses none;
// - an empty picture gives the general format: the shortest text of the
//   value at 15 significant digits ("0.3", "1234.5", "1E20").
QString formatFloat(const QString &picture, double value);

// A picture's decimal count: the number of characters after its last ".",
// 0 when it has none ("0.000" -> 3, "#,0;-#,0" -> 0).
int pictureDecimals(const QString &picture);

}  // namespace platform
