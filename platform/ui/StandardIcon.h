#pragma once

// The style's standard icons, made once: the style decodes their images anew
// on every request, a few milliseconds for each window that shows them.

#include <QIcon>
#include <QStyle>

class QWidget;

namespace ui {

// `widget`'s style's icon `which`.
QIcon standardIcon(const QWidget *widget, QStyle::StandardPixmap which);

}  // namespace ui
