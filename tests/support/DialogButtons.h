#pragma once

// Finding a window's buttons by caption, as a user reads them: the drivers
// that open catalogue entries without knowing each window (the golden check,
// the catalogue benchmark) press Preview, Extract and OK this way.

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace testing_support {

// The caption without its "&" shortcut mark.
inline QString buttonCaption(const QAbstractButton *b) { return b->text().remove(u'&').trimmed(); }

// The first shown button of `w` with one of the captions (any case), usable
// unless `orDisabled`; nullptr when there is none.
inline QAbstractButton *buttonWithCaption(QWidget *w, const QStringList &captions, bool orDisabled = false)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(w) && (orDisabled || b->isEnabled()) && captions.contains(buttonCaption(b), Qt::CaseInsensitive))
            return b;
    return nullptr;
}

}  // namespace testing_support
