// Text sizes in mils, measured the same way for every device.

#include "platform/report/TextMeasure.h"

#include "platform/core/InParts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QThread>
#include <cmath>

namespace report {

namespace {

// A paint device at 1000 dots per inch, so that metrics come out in mils.
const QImage &milDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(kMilsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFontMetricsF metrics(const FontSpec &fontSpec)
{
    return QFontMetricsF(toQFont(fontSpec), &milDevice());
}

}  // namespace

QFont toQFont(const FontSpec &fontSpec)
{
    QFont font(fontSpec.family);
    font.setPointSizeF(fontSpec.pointSize > 0 ? fontSpec.pointSize : 10);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setStrikeOut(fontSpec.strikeOut);
    // Unhinted glyphs keep widths the same at every resolution, so that text
    // measured here fits its box on screen, paper and PDF alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

Mils lineHeight(const FontSpec &font)
{
    // One font fontSpec per band component; the cache keeps long reports fast.
    static QHash<QString, Mils> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(font.family).arg(font.pointSize).arg(font.bold).arg(font.italic);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const Mils h = Mils(std::ceil(metrics(font).height()));
    cache.insert(key, h);
    return h;
}

Mils textWidth(const FontSpec &font, const QString &text)
{
    return Mils(std::ceil(metrics(font).horizontalAdvance(text)));
}

WidthMeter::WidthMeter(const FontSpec &font) : m_font(font), m_metrics(std::make_unique<QFontMetricsF>(metrics(font))) {}

WidthMeter::~WidthMeter() = default;

Mils WidthMeter::width(const QString &text) const
{
    const auto known = m_widths.constFind(text);
    if (known != m_widths.constEnd())
        return *known;
    const Mils w = Mils(std::ceil(m_metrics->horizontalAdvance(text)));
    m_widths.insert(text, w);
    return w;
}

Mils textHeight(const FontSpec &font, const QString &text, Mils width, bool wrap)
{
    if (text.isEmpty())
        return 0;
    const QRectF box(0, 0, wrap ? qMax(1, width) : 1e9, 1e9);
    const int flags = wrap ? int(Qt::TextWordWrap) : 0;
    return Mils(std::ceil(metrics(font).boundingRect(box, flags, text).height()));
}

}  // namespace report
