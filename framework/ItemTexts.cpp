// The serial-number memo and the mix-and-match names.

#include "framework/ItemTexts.h"

#include "session/uni_Common.h"

#include <algorithm>

namespace framework {

SerialMemo serialMemo(const QStringList &serials, int width, int perLine)
{
    // A serial that fills the width would run into the next one: then every
    // serial is followed on its line by a blank, so the columns stay aligned.
    const bool gap = width > 0 && std::any_of(serials.cbegin(), serials.cend(), [width](const QString &serial) {
                         return serial.trimmed().size() >= width;
                     });
    QString text;
    int count = 0;
    int lines = 0;
    for (const QString &serial : serials) {
        if (gap && count > 0)
            text += u' ';
        text += session::PadRight(serial, width, u' ');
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
