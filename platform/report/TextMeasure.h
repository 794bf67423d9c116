#pragma once

// Text sizes in mils, measured the same way for every device.

#include "platform/report/PageList.h"

#include <QFont>

namespace report {

QFont toQFont(const FontSpec &fontSpec);
Mils lineHeight(const FontSpec &font);
Mils textWidth(const FontSpec &font, const QString &text);
// Height of `text` laid out in `width` (wrapped at words when `wrap`).
Mils textHeight(const FontSpec &font, const QString &text, Mils width, bool wrap);

}  // namespace report
