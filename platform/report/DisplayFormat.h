#pragma once

// Values shown under a component's display format, and ticked values.

#include <QString>
#include <QVariant>

namespace report {

// The text of a value under a component's display format: numbers through
// the core number pictures, dates and times through the core date pictures;
// without a format, numbers in general form, dates "dd/mm/yyyy".
QString formatValue(const QVariant &value, const QString &format);

// Whether a field value counts as ticked ("T", "Y", "True", "Yes", non-zero).
bool isTruthy(const QVariant &value);

}  // namespace report
