#pragma once

// Fields of comma-separated text files: a field holding the separator, a
// double quote or a line break is enclosed in double quotes with its quotes
// doubled, so it never splits into two columns; any other text stays as it is.

#include <QChar>
#include <QString>

namespace platform {

QString csvField(const QString &text, QChar separator = QLatin1Char(','));

}  // namespace platform
