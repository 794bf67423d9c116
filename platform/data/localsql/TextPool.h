#pragma once

// One column's repeated texts held once: a text seen before is replaced by
// the copy already held, so rows that repeat a store, a brand or an item's
// code share one buffer. The caller stops a pool whose texts are too
// distinct to gain from it.

#include <QSet>
#include <QString>
#include <QVariant>

namespace data::localsql {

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
            m_texts.insert(text);
    }
    qsizetype size() const { return m_texts.size(); }
    // Frees the texts held; values shared so far keep their copies.
    void stop()
    {
        m_sharing = false;
        m_texts = {};
    }

private:
    QSet<QString> m_texts;
    bool m_sharing = true;
};

}  // namespace data::localsql
