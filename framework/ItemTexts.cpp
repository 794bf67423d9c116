// The serial-number memo and the mix-and-match names.

#include "framework/ItemTexts.h"

#include "session/uni_Common.h"

namespace framework {

SerialMemo serialMemo(const QStringList &serials, int width, int perLine)
{
    QString text;
    int count = 0;
    int lines = 0;
    for (const QString &serial : serials) {
        text += app::PadRight(serial, width, u' ');
        if (count == perLine - 1) {
            text += u'\r';
            ++lines;
            count = -1;
        }
        ++count;
    }
    if (count == 0)
        lines = qMax(0, lines - 1);
    SerialMemo memo;
    if (text.trimmed().isEmpty())
        return memo;
    memo.lines = text.split(u'\r');
    if (memo.lines.last().isEmpty())
        memo.lines.removeLast();
    memo.heightInches = (lines + 1) * 0.15;
    return memo;
}

QString mixMatchText(const QString &code)
{
    if (code == u"N")
        return QStringLiteral("None");
    if (code == u"R")
        return QStringLiteral("Every Required Qty");
    if (code == u"O")
        return QStringLiteral("Once Only");
    if (code == u"C")
        return QStringLiteral("Continuously");
    return {};
}

}  // namespace framework
