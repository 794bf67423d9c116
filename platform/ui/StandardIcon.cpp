// The style's standard icons, kept per style once made.

#include "platform/ui/StandardIcon.h"

#include <QHash>
#include <QPair>
#include <QWidget>

namespace ui {

QIcon standardIcon(const QWidget *widget, QStyle::StandardPixmap which)
{
    // Widgets live on the GUI thread alone, so the cache needs no lock.
    static QHash<QPair<const QStyle *, int>, QIcon> made;
    const QStyle *style = widget->style();
    const auto key = qMakePair(style, int(which));
    auto found = made.constFind(key);
    if (found == made.cend())
        found = made.insert(key, style->standardIcon(which));
    return *found;
}

}  // namespace ui
