// SQL literals built from texts and dates.

#include "platform/data/SqlText.h"

namespace data {

// Builds quoted SQL literals from values: O'Brien becomes 'O''Brien', and an empty text becomes a
// pair of quotes.
QString quotedStr(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            out += QLatin1Char('\'');
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString sqlDate(const QDate &date)
{
    // 5 March 2024 gives '03/05/2024', month first, with leading zeros.
    return QLatin1Char('\'') + date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'');
}

}  // namespace data
