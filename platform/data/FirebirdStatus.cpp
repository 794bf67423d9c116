// The Firebird client library's message for a failed call.

#include "platform/data/FirebirdStatus.h"

#include <QStringList>

namespace data {

QString firebirdStatusText(const ISC_STATUS *status)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        lines << QString::fromUtf8(buffer);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace data
