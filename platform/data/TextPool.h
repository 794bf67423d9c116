#pragma once

// One column's repeated texts held once: a text seen before is replaced by
// the copy already held, so rows that repeat a store, a brand or an item's
// code share one buffer. The caller stops a pool whose texts are too
// distinct to gain from it.

#include <QHash>
#include <QString>
#include <QVariant>

namespace data {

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
    }
    // `text` as the pool holds it: the copy held already, else `text` itself
    // (a copy without its trailing blanks when `unpad` finds some), now held.
    // A padded text is known by its padded form, so finding it costs no copy.
    QString held(const QString &text, bool unpad)
    {
        if (const auto known = m_texts.constFind(text); known != m_texts.constEnd())
            return *known;
        qsizetype n = text.size();
        if (unpad)
            while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
                --n;
        const QString kept = n == text.size() ? text : text.left(n);
        m_texts.insert(text, kept);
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
    QHash<QString, QString> m_texts;  // as found -> as held
    bool m_sharing = true;
};

}  // namespace data
