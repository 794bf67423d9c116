// Number pictures parsed into sections and applied to values.

#include "platform/core/NumberFormat.h"

#include "platform/core/DecimalValue.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <cmath>

namespace platform {

namespace {

// Turns a number into text by a display picture, working on decimal digits instead of the binary
// double. A picture is split at its semicolons, each of the first three sections is parsed into
// tokens and digit limits, and the result is kept in a per-thread table. formatFloat picks a
// section by sign, rounds to that section's decimals, and only then decides whether the value
// counts as zero. formatWith finally walks the tokens and fills the placeholders with digits.
struct Token {
    enum Kind { Digit, Point, Literal } kind;
    QString text;  // the placeholder character, or the literal text
};

struct Section {
    QList<Token> tokens;
    bool thousands = false;
    bool hasDigits = false;
    // Counts both "0" and "#" before the point; formatWith compares it with the number of integer
    // digits to align them to the right.
    int intPlaceholders = 0;
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Splits at ";" outside quoted text.
QStringList splitSections(const QString &picture)
{
    // Starts with one empty section, so even an empty picture yields an entry that callers may
    // index. Quotes stay in the text, because parseSection needs them to recognise literals.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

Section parseSection(const QString &text)
{
    Section s;
    bool afterPoint = false;
    int firstZero = -1;  // among the integer placeholders
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            const qsizetype stop = end < 0 ? text.size() : end;
            s.tokens.append({Token::Literal, text.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'0' || c == u'#') {
            s.hasDigits = true;
            s.tokens.append({Token::Digit, QString(c)});
            if (afterPoint) {
                ++s.maxDecimals;
                // The last "0" after the point sets the minimum, so any "#" before it is forced
                // too: "0.0#" gives 1 to 2 decimals, "0.#0" always 2.
                if (c == u'0')
                    s.minDecimals = s.maxDecimals;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = s.intPlaceholders;
                ++s.intPlaceholders;
            }
        } else if (c == u'.') {
            if (!afterPoint)  // later points are ignored
                s.tokens.append({Token::Point, QString()});
            afterPoint = true;
        } else if (c == u',') {
            s.thousands = true;
        } else {
            s.tokens.append({Token::Literal, QString(c)});
        }
    }
    // Every placeholder from the first "0" on is mandatory, including a later "#": "#0#0" has its
    // first zero at index 1, so 4 - 1 = 3 digits are always shown.
    s.minIntDigits = firstZero < 0 ? 0 : s.intPlaceholders - firstZero;
    return s;
}

// Formats the magnitude of a value already rounded to the section's decimals.
QString formatWith(const Section &s, const DecimalValue &d, bool minus)
{
    QString out;
    std::string intDigits = d.integerDigits();
    out.reserve(qsizetype(s.tokens.size() + intDigits.size()) * 2 + 2);
    if (minus)
        out += u'-';
    if (int(intDigits.size()) < s.minIntDigits)
        intDigits.insert(0, size_t(s.minIntDigits - int(intDigits.size())), '0');
    std::string frac = d.fractionDigits(s.maxDecimals);
    // Drops optional trailing zeros down to the minimum: with "0.0#", the digits "50" become "5".
    while (int(frac.size()) > s.minDecimals && frac.back() == '0')
        frac.pop_back();

    const int len = int(intDigits.size());
    // For 1234567 in "#,##0" there are 7 digits and 4 placeholders, so the offset is 3: the first
    // placeholder writes "1,234," and the other three write "567". A negative offset leaves the
    // leading placeholders empty.
    const int offset = len - s.intPlaceholders;  // > 0: extra digits go to the first placeholder
    auto emitInt = [&](int idx) {
        out += QLatin1Char(intDigits[size_t(idx)]);
        const int right = len - 1 - idx;
        // A separator follows a digit when a multiple of three digits remains to its right, so
        // none ends the number.
        if (s.thousands && right > 0 && right % 3 == 0)
            out += u',';
    };
    int intIndex = 0, fracIndex = 0;
    bool afterPoint = false;
    for (const Token &t : s.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Point:
            afterPoint = true;
            // The point goes when no decimals are left: 3 in "0.##" gives "3".
            if (!frac.empty())
                out += u'.';
            break;
        case Token::Digit:
            if (afterPoint) {
                if (fracIndex < int(frac.size()))
                    out += QLatin1Char(frac[size_t(fracIndex)]);
                ++fracIndex;
            } else {
                const int idx = intIndex + offset;
                if (intIndex == 0 && offset > 0)
                    for (int k = 0; k <= offset; ++k)
                        emitInt(k);
                else if (idx >= 0)
                    emitInt(idx);
                ++intIndex;
            }
            break;
        }
    }
    return out;
}

QString generalFormat(double value)
{
    const DecimalValue d(value);
    if (d.isZero())
        return QStringLiteral("0");
    QString out = d.isNegative() ? QStringLiteral("-") : QString();
    const std::string &digits = d.digits();
    const int leading = d.exponent() + int(digits.size()) - 1;  // power of ten of the first digit
    // Scientific form begins at 1E15 and below 0.00001: 1E20 has one digit and exponent 20, so
    // leading is 20, while 0.00001 has leading -5 and is still written out.
    if (leading >= 15 || leading < -5) {
        out += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            out += u'.' + QString::fromLatin1(digits.substr(1));
        return out + u'E' + QString::number(leading);
    }
    const std::string intDigits = d.integerDigits();
    out += intDigits.empty() ? QStringLiteral("0") : QString::fromLatin1(intDigits);
    if (d.exponent() < 0)
        out += u'.' + QString::fromLatin1(d.fractionDigits(-d.exponent()));
    return out;
}

// A picture split into its sections and parsed.
struct Picture {
    QStringList texts;
    Section sections[3];  // of texts 0 to 2, where present
};

// Reports format every figure of a column with the same few pictures: each
// is parsed once (per thread).
const Picture &pictureOf(const QString &picture)
{
    thread_local QHash<QString, Picture> known;
    const auto it = known.constFind(picture);
    if (it != known.constEnd())
        return *it;
    // Bounds the table; clearing comes before the insert, so the entry returned is not the one
    // removed.
    if (known.size() >= 256)
        known.clear();
    Picture p;
    p.texts = splitSections(picture);
    for (qsizetype i = 0; i < 3 && i < p.texts.size(); ++i)
        p.sections[i] = parseSection(p.texts[i]);
    return *known.insert(picture, std::move(p));
}

}  // namespace

QString formatFloat(const QString &picture, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Picture &p = pictureOf(picture);
    const QStringList &texts = p.texts;
    // An empty first section selects the general format for every finite value, even when later
    // sections are filled.
    if (texts[0].isEmpty())
        return generalFormat(value);

    const bool negative = value < 0;
    const bool ownNegative = negative && texts.size() > 1 && !texts[1].isEmpty();
    // Chosen by the sign before rounding, as each section may have its own number of decimals.
    const Section &chosen = p.sections[ownNegative ? 1 : 0];
    DecimalValue d(value);
    d.roundAt(-chosen.maxDecimals, RoundMode::HalfAwayFromZero);
    // A negative section supplies its own sign marks, so the minus is added only without one: -5
    // gives "(5)" in "0;(0)" but "-5" in "0".
    if (!d.isZero())
        return formatWith(chosen, d, negative && !ownNegative);

    // Reached by values that only round to zero as well: -0.004 in "0.00" becomes "0.00" without a
    // minus. Without a zero section the first is used, even if the negative one was chosen above.
    const bool ownZero = texts.size() > 2 && !texts[2].isEmpty();
    return formatWith(p.sections[ownZero ? 2 : 0], DecimalValue(0.0), false);
}

// Works on the raw text, without parsing sections or quotes, so everything after the last point
// counts, literals included.
int pictureDecimals(const QString &picture)
{
    const qsizetype point = picture.lastIndexOf(u'.');
    return point < 0 ? 0 : int(picture.size() - point - 1);
}

}  // namespace platform
