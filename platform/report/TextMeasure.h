#pragma once

// Text sizes in mils, measured the same way for every device.

#include "platform/report/PageList.h"

#include <QFont>
#include <QHash>
#include <memory>

class QFontMetricsF;

namespace report {

QFont toQFont(const FontSpec &fontSpec);
Mils lineHeight(const FontSpec &font);
Mils textWidth(const FontSpec &font, const QString &text);

// Widths of many texts in one font (a crosstab's cells) on one thread: the
// font is resolved once, and a text that repeats (a figure, a size) is
// shaped once.
class WidthMeter {
public:
    explicit WidthMeter(const FontSpec &font);
    ~WidthMeter();
    Mils width(const QString &text) const;

private:
    FontSpec m_font;
    std::unique_ptr<QFontMetricsF> m_metrics;
    mutable QHash<QString, Mils> m_widths;
};
// Height of `text` laid out in `width` (wrapped at words when `wrap`).
Mils textHeight(const FontSpec &font, const QString &text, Mils width, bool wrap);

}  // namespace report
