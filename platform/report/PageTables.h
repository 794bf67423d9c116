#pragma once

// A stored page's tables: the fonts, colours, component names and formats its items refer to by number.

#include "platform/report/PageBytes.h"

#include <vector>

namespace report::pagecodec {

// The same buffer: the items of one component share its texts, so most
// look-ups end here without comparing characters.
inline bool sameBuffer(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// Colours of the same bytes are the same colour (an extended colour's NaN
// component included, which QColor's == calls unequal: the table then holds
// it once); only others need QColor's comparison, a call into QtGui for every
// item's font and background.
inline bool sameColorBytes(const QColor &a, const QColor &b)
{
    return std::memcmp(&a, &b, kColorBytes) == 0;
}

inline bool sameColor(const QColor &a, const QColor &b) { return sameColorBytes(a, b) || a == b; }

inline bool sameFontBut(const FontSpec &a, const FontSpec &b)
{
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
        && a.strikeOut == b.strikeOut && sameColor(a.color, b.color);
}

// The fonts, colours and component names of one page, written once after
// its items, which refer to them by number: a page repeats a few of each on
// every line.
struct PageTables {
    std::vector<FontSpec> fonts;
    std::vector<QColor> colors;
    std::vector<QString> names;
    std::vector<QString> formats;
    // The entry last found for a text buffer (a font's family, a name, a
    // format), by the buffer's address: a page's items cycle through a few
    // components, each holding its own copy of an equal text. The memo holds
    // the text, so that its buffer is not another text's while it is kept.
    struct Memo {
        QString key;
        quint16 index = 0;
    };
    std::array<Memo, 64> fontMemo{};
    std::array<Memo, 64> nameMemo{};
    std::array<Memo, 64> formatMemo{};

    static Memo &memoOf(std::array<Memo, 64> &memo, const QString &s)
    {
        return memo[(quintptr(s.constData()) >> 4) % memo.size()];
    }

    // `quick` finds most entries; `same` decides for the others.
    template <typename T, typename Quick, typename Same>
    static quint16 indexIn(std::vector<T> &table, const T &value, Quick quick, Same same)
    {
        for (size_t i = table.size(); i-- > 0;)
            if (quick(table[i], value))
                return quint16(i);
        for (size_t i = table.size(); i-- > 0;)
            if (same(table[i], value))
                return quint16(i);
        table.push_back(value);
        return quint16(table.size() - 1);
    }
    // The entry for `value`, whose text `key` the memo knows when its buffer
    // is the one found last and `rest` holds for the remainder of the value.
    template <typename T, typename Rest, typename Quick, typename Same>
    static quint16 memoIndexIn(std::vector<T> &table, Memo &memo, const QString &key, const T &value, Rest rest,
                               Quick quick, Same same)
    {
        if (memo.index < table.size() && sameBuffer(memo.key, key) && !memo.key.isNull() && rest(table[memo.index], value))
            return memo.index;
        memo.index = indexIn(table, value, quick, same);
        memo.key = key;
        return memo.index;
    }
    quint16 font(const FontSpec &f)
    {
        return memoIndexIn(
            fonts, memoOf(fontMemo, f.family), f.family, f, sameFontBut,
            [](const FontSpec &a, const FontSpec &b) { return sameBuffer(a.family, b.family) && sameFontBut(a, b); },
            [](const FontSpec &a, const FontSpec &b) { return a.family == b.family && sameFontBut(a, b); });
    }
    quint16 color(const QColor &c)
    {
        return indexIn(colors, c, sameColorBytes, sameColor);
    }
    quint16 name(const QString &n)
    {
        return text(names, nameMemo, n);
    }
    quint16 format(const QString &f)
    {
        return text(formats, formatMemo, f);
    }
    // A text item's entries; the format's only with one.
    PageWriter::TextStyle style(const FontSpec &f, HAlign hAlign, bool wordWrap, bool transparent,
                                const QColor &background, const QString &componentName, const QString *format)
    {
        return {font(f), color(background), name(componentName), format ? this->format(*format) : quint16(0),
                hAlign, wordWrap, transparent};
    }
    static quint16 text(std::vector<QString> &table, std::array<Memo, 64> &memo, const QString &s)
    {
        return memoIndexIn(
            table, memoOf(memo, s), s, s, [](const QString &, const QString &) { return true; }, sameBuffer,
            [](const QString &a, const QString &b) { return a == b; });
    }

    template <typename T>
    static const T &entry(const std::vector<T> &table, quint16 index)
    {
        static const T none{};
        return index < table.size() ? table[index] : none;
    }
};

}  // namespace report::pagecodec
