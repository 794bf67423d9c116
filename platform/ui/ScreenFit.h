#pragma once

// Keeps a window that grows (a filter showing its ranges) on its screen.

#include <QRect>

class QWidget;

namespace ui {

// The frame `frame` becomes to lie within `area`: moved up and left as far as
// needed, then, when still larger than the area, cut to it.
QRect fittedFrame(const QRect &frame, const QRect &area);

// From now on, each time `window` grows past its screen's available area it
// moves (and at worst shrinks) to lie within it, so its buttons stay visible.
// Calling it again for the same window does nothing more.
void keepOnScreen(QWidget *window);

}  // namespace ui
