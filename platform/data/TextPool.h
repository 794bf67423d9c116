#pragma once

// One column's repeated texts held once: a text seen before is replaced by
// the copy already held, so rows that repeat a store, a brand or an item's
// code share one buffer. A pool whose texts hardly repeat (codes,
// descriptions) stops itself: looking them up gains nothing.

#include <QHash>
#include <QString>
#include <QVariant>

namespace data {

// Whether a column's texts hardly repeat, so that holding them once gains
// nothing: beyond 16,384 distinct texts, more than half of the first 1,024
// texts distinct, or nearly all of the first 128 (codes, serial numbers,
// descriptions: each look-up would cost more than the little it saves).
// `distinct` of the `seen` texts were new.
inline bool textsTooDistinct(qsizetype distinct, qsizetype seen)
{
    constexpr qsizetype kSharedTexts = 16384;
    constexpr qsizetype kSharingTrial = 1024;
    constexpr qsizetype kFirstTrial = 128;
    return distinct > kSharedTexts || (seen >= kSharingTrial && distinct * 2 > seen) ||
           (seen >= kFirstTrial && distinct * 8 > seen * 7);
}

class TextPool {
public:
    void share(QVariant &value)
    {
        if (!m_sharing || value.typeId() != QMetaType::QString || value.isNull())
            return;
        const QString &text = *static_cast<const QString *>(value.constData());
        if (const auto known = m_texts.constFind(text); known != m_texts.constEnd())
            value = *known;
        else
            m_texts.insert(text, text);
        tally();
    }
    // `text` as the pool holds it: the copy held already, else `text` itself
    // (a copy without its trailing blanks when `unpad` finds some), now held.
    // A padded text is known by its padded form, so finding it costs no copy.
    QString held(const QString &text, bool unpad)
    {
        if (const auto known = m_texts.constFind(text); known != m_texts.constEnd()) {
            tally();
            return *known;
        }
        qsizetype n = text.size();
        if (unpad)
            while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
                --n;
        const QString kept = n == text.size() ? text : text.left(n);
        m_texts.insert(text, kept);
        tally();
        return kept;
    }
    bool sharing() const { return m_sharing; }
    qsizetype size() const { return m_texts.size(); }
    // Frees the texts held; values shared so far keep their copies.
    void stop()
    {
        m_sharing = false;
        m_texts = {};
    }

private:
    void tally()
    {
        if (textsTooDistinct(m_texts.size(), ++m_seen))
            stop();
    }

    QHash<QString, QString> m_texts;  // as found -> as held
    qsizetype m_seen = 0;
    bool m_sharing = true;
};

}  // namespace data
