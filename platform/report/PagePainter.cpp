// Draws one rendered page with a QPainter for the screen, the printer and PDF.

#include "platform/report/PagePainter.h"

#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace report {

namespace {

// Paints a page's items one after another on a QPainter, with std::visit choosing the overload for
// each item's type. All geometry, pen widths and font sizes stay in mils, and the scale set by
// paintPage() turns them into device dots. Items share one painter, so each overload sets the pen
// and brush it relies on and undoes its own clipping. Only the font is carried from one text to
// the next.
struct Drawer {
    QPainter &p;
    // The font last given to the painter, mutable because the drawing operators are const. It
    // holds only while nothing but useFont() changes the painter's font.
    mutable FontSpec font;
    mutable bool fontSet = false;

    QPen pen(const QColor &color, Mils width, Qt::PenStyle style = Qt::SolidLine) const
    {
        // At least 1, because Qt draws a pen of width 0 one device pixel wide whatever the scale.
        // The flat cap ends a line exactly at its end points; Qt's default cap would run half a
        // width past them.
        QPen pen(color, qMax(1, width), style);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    // Sets the font only when it changes: most items of a page share one.
    void useFont(const FontSpec &fontSpec) const
    {
        // The colour is left out of the comparison, as the text overload sets it through the pen
        // each time.
        if (fontSet && fontSpec.family == font.family && fontSpec.pointSize == font.pointSize && fontSpec.bold == font.bold &&
            fontSpec.italic == font.italic && fontSpec.underline == font.underline && fontSpec.strikeOut == font.strikeOut) {
            return;
        }
        // Sized in mils: the painter's scale turns them into device pixels.
        QFont qfont = toQFont(fontSpec);
        // 10 points give 10 * 1000 / 72, rounded to 139 mils. The lower bound is there because Qt
        // refuses a pixel size of 0.
        qfont.setPixelSize(qMax(1, qRound(fontSpec.pointSize * kMilsPerInch / 72.0)));
        p.setFont(qfont);
        font = fontSpec;
        fontSet = true;
    }

    void operator()(const TextItem &t) const
    {
        if (!t.transparent)
            p.fillRect(t.rect, t.background);
        // Tested after the fill, so an opaque box without text still covers what lies beneath it.
        if (t.text.isEmpty())
            return;
        useFont(t.font);
        p.setPen(t.font.color);
        // Taken after useFont(), so the measures are of this text's font and in mils, like the
        // box.
        const QFontMetricsF fm = p.fontMetrics();
        // One line that fits: drawn at its baseline, without a layout run.
        if (!t.wordWrap && !t.text.contains(QLatin1Char('\n')) && t.hAlign != HAlign::Justify) {
            const qreal width = fm.horizontalAdvance(t.text);
            // One mil of tolerance keeps a text that just fills its box on this path; a larger one
            // goes on to be clipped below.
            if (width <= t.rect.width() + 1 && fm.height() <= t.rect.height() + 1) {
                qreal x = t.rect.left();
                // For a box at left 100, 1000 wide, and a text 400 wide, right alignment gives x =
                // 700 and centring gives 400. Left plus width is used because QRect::right() is
                // one less.
                if (t.hAlign == HAlign::Right)
                    x = t.rect.left() + t.rect.width() - width;
                else if (t.hAlign == HAlign::Center)
                    x = t.rect.left() + (t.rect.width() - width) / 2;
                qreal y = t.rect.top();
                if (t.vAlign == VAlign::Bottom)
                    y = t.rect.top() + t.rect.height() - fm.height();
                else if (t.vAlign == VAlign::Center)
                    y = t.rect.top() + (t.rect.height() - fm.height()) / 2;
                // This drawText() takes the baseline, so the ascent is added to the top of the
                // line.
                p.drawText(QPointF(x, y + fm.ascent()), t.text);
                return;
            }
        }
        // Reached by wrapped, justified or multi-line texts and by those too large for their box;
        // Qt lays them out from these flags.
        int flags = 0;
        switch (t.hAlign) {
        case HAlign::Left: flags |= Qt::AlignLeft; break;
        case HAlign::Center: flags |= Qt::AlignHCenter; break;
        case HAlign::Right: flags |= Qt::AlignRight; break;
        case HAlign::Justify: flags |= Qt::AlignJustify; break;
        }
        switch (t.vAlign) {
        case VAlign::Top: flags |= Qt::AlignTop; break;
        case VAlign::Center: flags |= Qt::AlignVCenter; break;
        case VAlign::Bottom: flags |= Qt::AlignBottom; break;
        }
        if (t.wordWrap)
            flags |= Qt::TextWordWrap;
        // Text stays inside its box.
        p.save();
        // The clip is one mil wider and taller than the box, matching the tolerance above. As the
        // font was set before save(), restore() leaves it in step with `font`.
        p.setClipRect(t.rect.adjusted(0, 0, 1, 1));
        p.drawText(t.rect, flags, t.text);
        p.restore();
    }

    void operator()(const LineItem &l) const
    {
        const Qt::PenStyle style = l.style == LineStyle::Dash ? Qt::DashLine
                                   : l.style == LineStyle::Dot ? Qt::DotLine
                                                               : Qt::SolidLine;
        p.setPen(pen(l.color, l.weight, style));
        if (l.style != LineStyle::Double) {
            p.drawLine(l.from, l.to);
            return;
        }
        // Two strokes, one line width apart, across the line's direction.
        const bool horizontal = l.from.y() == l.to.y();
        // The second stroke lies below a horizontal line and to the right of any other, slanted
        // ones included. At weight 10 it is shifted by 20, leaving 10 clear between the two.
        const QPoint gap = horizontal ? QPoint(0, qMax(2, l.weight) * 2) : QPoint(qMax(2, l.weight) * 2, 0);
        p.drawLine(l.from, l.to);
        p.drawLine(l.from + gap, l.to + gap);
    }

    void operator()(const ShapeItem &s) const
    {
        p.setPen(pen(s.penColor, s.penWidth));
        p.setBrush(s.filled ? QBrush(s.brushColor) : Qt::NoBrush);
        QRect r = s.rect;
        if (s.kind == ShapeKind::Circle || s.kind == ShapeKind::Square || s.kind == ShapeKind::RoundSquare) {
            // The shorter side counts: a 300 by 200 box gives a 200 square about the box's centre.
            const int side = qMin(r.width(), r.height());
            r = QRect(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        switch (s.kind) {
        case ShapeKind::Rectangle:
        case ShapeKind::Square: p.drawRect(r); break;
        case ShapeKind::RoundRect:
        case ShapeKind::RoundSquare: p.drawRoundedRect(r, 15, 15, Qt::RelativeSize); break;
        case ShapeKind::Ellipse:
        case ShapeKind::Circle: p.drawEllipse(r); break;
        }
        p.setBrush(Qt::NoBrush);
    }

    void operator()(const ImageItem &i) const
    {
        if (i.image.isNull())
            return;
        QRect target = i.rect;
        // Unstretched, a 96 by 48 pixel image takes 1000 by 500 mils.
        if (!i.stretch) {
            // At the image's own size (96 pixels per inch), clipped to its box.
            target.setSize(QSize(i.image.width() * kMilsPerInch / 96, i.image.height() * kMilsPerInch / 96));
        } else if (i.keepAspect) {
            // A 200 by 100 image in a 1000 by 1000 box becomes 1000 by 500, set at the top left
            // and not centred.
            const QSize fitted = i.image.size().scaled(i.rect.size(), Qt::KeepAspectRatio);
            target = QRect(i.rect.topLeft(), fitted);
        }
        p.save();
        p.setClipRect(i.rect);
        p.drawImage(target, i.image);
        p.restore();
    }

    void operator()(const CheckBoxItem &c) const
    {
        // The box is a square at the rectangle's top left, unlike the centred square shapes.
        const int side = qMin(c.rect.width(), c.rect.height());
        const QRect box(c.rect.topLeft(), QSize(side, side));
        p.setPen(pen(c.color, 10));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        if (c.checked) {
            QPainterPath tick;
            // The points are fractions of the side: for 100 the tick runs from (20, 50) through
            // (42, 75) to (80, 25). The empty brush set above keeps drawPath() from filling it.
            tick.moveTo(box.left() + side * 0.2, box.top() + side * 0.5);
            tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.75);
            tick.lineTo(box.left() + side * 0.8, box.top() + side * 0.25);
            // The stroke grows with the box: 20 mils at a side of 160, and 10 for small ones.
            p.setPen(pen(c.color, qMax(10, side / 8)));
            p.drawPath(tick);
        }
    }
};

}  // namespace

// At 300 dots per inch the scale is 0.3, so 1000 mils cover 300 dots. It is applied on top of the
// caller's transform, and save() and restore() give the painter back as it came.
void paintPage(QPainter &painter, const Page &page, double dotsPerInch)
{
    painter.save();
    // Items are in mils; fonts are sized in points against the device's
    // resolution, so they scale with the same transform.
    painter.scale(dotsPerInch / kMilsPerInch, dotsPerInch / kMilsPerInch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A new drawer for each page, since restore() takes back the font that the last one
    // remembered.
    const Drawer drawer{painter, {}, false};
    for (const PageItem &item : page.items)
        std::visit(drawer, item);
    painter.restore();
}

}  // namespace report
