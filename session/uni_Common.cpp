// Small routines every report family calls: padding, splitting, rounding and texts.

#include "session/uni_Common.h"

#include "platform/core/Rounding.h"

#include <QHostAddress>
#include <QHostInfo>
#include <exception>
#include <stdexcept>

namespace session {

namespace {

// Blanks and control characters, as a Windows trim sees them.
bool isTrimmed(QChar c) { return c.unicode() <= 0x20; }

// Blanks inside the text stay. A text of nothing but blanks comes out empty: the first loop runs
// up to `last`, and the second then has nothing left to do.
QString trimmed(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isTrimmed(text.at(first)))
        ++first;
    while (last > first && isTrimmed(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

// Trimming comes first, so outer blanks never count towards the width. "7" padded left to 3 with
// '0' gives "007". A longer text keeps its start on both sides: "12345" at width 3 gives "123"
// even for PadLeft.
QString pad(const QString &text, int width, QChar fill, bool right)
{
    if (width <= 0)
        return {};
    const QString t = trimmed(text);
    if (t.size() >= width)
        return t.left(width);
    const QString filler(width - t.size(), fill);
    return right ? t + filler : filler + t;
}

}  // namespace

QString PadRight(const QString &text, int width, QChar fill) { return pad(text, width, fill, true); }

QString PadLeft(const QString &text, int width, QChar fill) { return pad(text, width, fill, false); }

QString GetDelimitedItem(const QString &text, const QString &separator, int index)
{
    if (index < 0)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    // Items are turned into lines first, so a line break inside an item splits
    // it as well, and a final empty line does not count as an item.
    QString rest = text;
    QString lines;
    // An empty separator is found at position 0 every time, so without this test the loop would
    // never end.
    if (!separator.isEmpty()) {
        for (qsizetype at = rest.indexOf(separator); at >= 0; at = rest.indexOf(separator)) {
            lines += rest.left(at) + QStringLiteral("\r\n");
            rest.remove(0, at + separator.size());
        }
    }
    lines += rest;

    QStringList items;
    qsizetype start = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QChar c = lines.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        items << lines.mid(start, i - start);
        // A carriage return followed by a line feed counts as one break; otherwise each separator
        // would add an empty item. "A;B;" split at ";" gives two items, "A;B;;" gives three, the
        // last one empty.
        if (c == u'\r' && i + 1 < lines.size() && lines.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < lines.size())
        items << lines.mid(start);
    return index < items.size() ? items.at(index) : QString();
}

// The nudge keeps values that binary storage holds just under a rounding edge from falling the
// wrong way: 1.005 is passed on as about 1.005001, or 1.004999 in mode 2. It is added with its
// sign, so -1.005 becomes about -1.004999.
double RoundValue(double value, int digits, int mode, bool enabled)
{
    if (value == 0 || !enabled)
        return value;
    const double nudged = mode == 2 ? value - 0.000001 : value + 0.000001;
    try {
        return platform::RoundToMode(nudged, digits, mode);
    } catch (const std::exception &) {
        // The untouched value is returned here, not the nudged one.
        return value;
    }
}

// Full stops go too, so a formatted amount loses its decimal point: "1,250.00" becomes "125000".
QString StripCsvChars(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case 10: case 13: case '"': case '&': case ',': case '.':
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Both values are evaluated before the call, unlike with the ?: operator, so neither may depend on
// the flag to be valid.
QVariant VarIfThen(bool flag, const QVariant &a, const QVariant &b) { return flag ? a : b; }

// The lookup blocks until the resolver answers, so a slow name service holds up the caller.
QStringList GetLocalIPList()
{
    QStringList list;
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    if (info.error() != QHostInfo::NoError)
        return list;
    for (const QHostAddress &address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            list << address.toString();
    }
    return list;
}

}  // namespace session
