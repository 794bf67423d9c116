// Quoting of comma-separated fields and lines.

#include "platform/core/CsvText.h"

namespace platform {

QString csvField(const QString &text, QChar separator)
{
    const bool quoted = text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r')) ||
                        text.contains(QLatin1Char('\n'));
    if (!quoted)
        return text;
    QString doubled = text;
    // The inner quotes are doubled before the outer pair goes on, or the outer ones would be
    // doubled too: a"b becomes "a""b".
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString csvLine(const QStringList &fields)
{
    QStringList written;
    written.reserve(fields.size());
    // An empty field still takes its place between the commas, so columns stay aligned: a, empty,
    // c gives a,,c.
    for (const QString &f : fields)
        written << csvField(f);
    return written.join(QLatin1Char(','));
}

}  // namespace platform
