#pragma once

// Fields and lines of comma-separated text as spreadsheets read them: a field
// holding the separator, a double quote or a line break is enclosed in double
// quotes with its quotes doubled, so it never splits into two columns; any
// other text stays as it is.

#include <QChar>
#include <QString>
#include <QStringList>

namespace platform {

QString csvField(const QString &text, QChar separator = QLatin1Char(','));

// The fields joined by commas, each through csvField (no line break added).
QString csvLine(const QStringList &fields);

}  // namespace platform
